// Asks the program's top-level window named TITLE, which runs with the stand-in
// uiautomationcore.dll, to write its elements as a screen reader gets them (see
// uia_standin.cpp). Exits 0 once written, 1 when there is no such window or no answer.
//
//   uia_walk.exe TITLE

#include "uia_walk.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int main()
{
    int count = 0;
    wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 2) {
        std::fputs("usage: uia_walk TITLE\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(nullptr, args[1]);
    if (!window) {
        std::fputs("uia_walk: no window of that name\n", stderr);
        return 1;
    }
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, uia::walkRequest, LPARAM(-25) /* UiaRootObjectId */,
                             SMTO_ABORTIFHUNG, 20000, &answer) ||
        answer != DWORD_PTR(uia::walked)) {
        std::fputs("uia_walk: the window did not answer with a walk\n", stderr);
        return 1;
    }
    return 0;
}
