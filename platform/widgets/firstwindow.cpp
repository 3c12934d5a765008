/*
 * Points one import of the loaded Windows plugin at a local function that returns null, so a call
 * through it never reaches Direct3D 9. importSlot finds the entry by walking the module's headers
 * in memory, and skipGraphicsCardLook overwrites it once its page is writable. If the module or
 * the entry is not found, nothing is changed. On other systems the call is empty.
 */
#include "firstwindow.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstring>

namespace {

// Direct3DCreate9's stand-in: no Direct3D 9 object, which Qt takes as no card to know of.
void *WINAPI noDirect3D9(UINT)
{
    return nullptr;
}

// The slot in 'module''s import table through which it calls 'function' of 'library'.
ULONG_PTR *importSlot(HMODULE module, const char *library, const char *function)
{
    // A module handle is its load address, and the offsets in the headers count from it.
    auto *base = reinterpret_cast<BYTE *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return nullptr;
    const IMAGE_DATA_DIRECTORY &directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return nullptr;
    for (auto *entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(reinterpret_cast<const char *>(base + entry->Name), library) != 0 ||
            entry->OriginalFirstThunk == 0)
            continue;
        // Loading fills the second table with addresses, so names are read from the first; the two
        // run in step, entry for entry.
        auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto *byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), function) == 0)
                return &slots->u1.Function;
        }
    }
    return nullptr;
}

} // namespace

void skipGraphicsCardLook()
{
    const HMODULE plugin = GetModuleHandleW(L"qwindows.dll");
    ULONG_PTR *slot = plugin ? importSlot(plugin, "d3d9.dll", "Direct3DCreate9") : nullptr;
    DWORD was = 0;
    if (!slot || !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was))
        return;
    *slot = reinterpret_cast<ULONG_PTR>(&noDirect3D9);
    // VirtualProtect fails without somewhere to put the old protection, so the restoring call
    // reuses the variable.
    VirtualProtect(slot, sizeof *slot, was, &was);
}

#else

void skipGraphicsCardLook() {}

#endif
