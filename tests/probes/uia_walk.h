#pragma once

// What uia_walk asks of the stand-in uiautomationcore.dll in the program, and its answer.
namespace uia {
constexpr unsigned long long walkRequest = 0x4B554941; // the wParam of WM_GETOBJECT
constexpr long walked = 0x4B5557;                      // what the stand-in returns then
} // namespace uia
