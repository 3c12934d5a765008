// A stand-in for Windows' uiautomationcore.dll, for tests under Wine, which has no UI
// Automation client: Qt hands it its own providers, in the program's process, and it
// writes what a screen reader would get from them to the file KUVENTA_UIA_LOG names, in
// UTF-8:
//  - on a WM_GETOBJECT whose wParam is walkRequest (sent by uia_walk), the window's
//    elements, one a line, indented by depth: `Type "Name" value="…" focused …`;
//  - every event Qt raises: `event focus Edit "Grado" value="3-Tercero"`.
// Loaded by the program alone (WINEDLLOVERRIDES=uiautomationcore=n), never shipped.

#include "tests/probes/uia_walk.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <mutex>
#include <string>

// The patterns read, declared here: the system headers of this compiler lack them.
MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL *readOnly) = 0;
};
// Lets __uuidof answer for this interface, which pattern() needs for its QueryInterface. The id
// must stay equal to the string in MIDL_INTERFACE, and the methods must keep their order, since
// calls go by position in the vtable.
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb,
                0xf6, 0x4a)
MIDL_INTERFACE("d847d3a5-cab0-4a98-8c32-ecb45c59ad24")
IExpandCollapseProvider : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
    virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(int *state) = 0;
};
__CRT_UUID_DECL(IExpandCollapseProvider, 0xd847d3a5, 0xcab0, 0x4a98, 0x8c, 0x32, 0xec, 0xb4, 0x5c,
                0x59, 0xad, 0x24)
MIDL_INTERFACE("56d00bd0-c4f4-433c-a836-1a52a57e0892")
IToggleProvider : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ToggleState(int *state) = 0;
};
__CRT_UUID_DECL(IToggleProvider, 0x56d00bd0, 0xc4f4, 0x433c, 0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e,
                0x08, 0x92)

namespace {

// The lParam that uia_walk sends with its WM_GETOBJECT; UiaReturnRawElementProvider turns down any
// other object id.
constexpr LPARAM UiaRootObjectId = -25;
constexpr PROPERTYID ControlTypeProperty = 30003, NameProperty = 30005,
                     HasKeyboardFocusProperty = 30008, IsKeyboardFocusableProperty = 30009,
                     IsEnabledProperty = 30010;
constexpr PATTERNID ValuePattern = 10002, ExpandCollapsePattern = 10005, TogglePattern = 10015;
constexpr EVENTID FocusChangedEvent = 20005, TextChangedEvent = 20015, InvokedEvent = 20009,
                  MenuOpenedEvent = 20003, MenuClosedEvent = 20007, WindowOpenedEvent = 20016;

// Indexed by control type id minus 50000, so the order is the meaning: 50000 is Button, 50004 is
// Edit, 50038 is Separator. An entry added or dropped in the middle would misname those after it.
const char *const controlTypes[] = {
    "Button",   "Calendar",   "CheckBox",    "ComboBox",    "Edit",      "Hyperlink",
    "Image",    "ListItem",   "List",        "Menu",        "MenuBar",   "MenuItem",
    "ProgressBar", "RadioButton", "ScrollBar", "Slider",    "Spinner",   "StatusBar",
    "Tab",      "TabItem",    "Text",        "ToolBar",     "ToolTip",   "Tree",
    "TreeItem", "Custom",     "Group",       "Thumb",       "DataGrid",  "DataItem",
    "Document", "SplitButton", "Window",     "Pane",        "Header",    "HeaderItem",
    "Table",    "TitleBar",   "Separator"};

// With length -1 the text must end in a zero; otherwise length counts the characters to convert,
// as SysStringLen gives it. Null text, zero length and a failed conversion all give an empty
// string.
std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    // With -1 the size counts the terminator as well: "Edit" gives 5 bytes, of which 4 are kept.
    // With an explicit length no terminator is written, so nothing may be cut.
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

// Opens, appends and closes for each line, so that a line is in the file before the caller goes on
// and a reader can follow along. The lock keeps lines from different threads whole.
void write(const std::string &line)
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    wchar_t path[MAX_PATH];
    const DWORD size = GetEnvironmentVariableW(L"KUVENTA_UIA_LOG", path, MAX_PATH);
    // Zero means the variable is unset or empty; a path too long for the buffer returns the size
    // needed instead. In both cases the line is dropped.
    if (size == 0 || size >= MAX_PATH)
        return;
    if (FILE *file = _wfopen(path, L"ab")) {
        fputs(line.c_str(), file);
        fputc('\n', file);
        fclose(file);
    }
}

// The caller owns the result and must VariantClear it where it may hold a string or an object. On
// failure it is VT_EMPTY, so callers test vt before reading a member.
VARIANT property(IRawElementProviderSimple *element, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(element->GetPropertyValue(id, &value)))
        VariantInit(&value);
    return value;
}

bool flag(IRawElementProviderSimple *element, PROPERTYID id)
{
    VARIANT value = property(element, id);
    // VARIANT_TRUE is -1, not 1, hence the comparison with VARIANT_FALSE. A property that is
    // missing or of another type counts as not set.
    const bool set = value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return set;
}

// Returns the element's provider for a pattern with a reference the caller must release, or null
// when the element lacks that pattern.
template <typename Pattern>
Pattern *pattern(IRawElementProviderSimple *element, PATTERNID id)
{
    IUnknown *unknown = nullptr;
    // A provider may report success and still hand back null for a pattern it does not support, so
    // both are checked.
    if (FAILED(element->GetPatternProvider(id, &unknown)) || !unknown)
        return nullptr;
    Pattern *provider = nullptr;
    unknown->QueryInterface(__uuidof(Pattern), reinterpret_cast<void **>(&provider));
    unknown->Release();
    return provider;
}

// One element as a line: its type, name, value and the states a screen reader tells.
std::string describe(IRawElementProviderSimple *element)
{
    std::string line;
    VARIANT type = property(element, ControlTypeProperty);
    const long typeId = type.vt == VT_I4 ? type.lVal : 0;
    // Type id 50004 gives index 4, "Edit"; 50039 is past the end and is written as "Type50039". A
    // type that could not be read leaves typeId 0 and comes out as "Type0".
    const long index = typeId - 50000;
    line += index >= 0 && index < long(sizeof controlTypes / sizeof *controlTypes)
                ? controlTypes[index]
                : "Type" + std::to_string(typeId);
    VARIANT name = property(element, NameProperty);
    line += " \"" + (name.vt == VT_BSTR ? utf8(name.bstrVal, SysStringLen(name.bstrVal)) : "") + "\"";
    VariantClear(&name);
    if (IValueProvider *value = pattern<IValueProvider>(element, ValuePattern)) {
        BSTR text = nullptr;
        if (SUCCEEDED(value->get_Value(&text)))
            line += " value=\"" + utf8(text, SysStringLen(text)) + "\"";
        // Frees the string get_Value allocated; SysFreeString accepts the null left by a failed
        // call.
        SysFreeString(text);
        value->Release();
    }
    if (flag(element, HasKeyboardFocusProperty))
        line += " focused";
    if (flag(element, IsKeyboardFocusableProperty))
        line += " focusable";
    // Not read through flag(), which gives false for a missing property too: only an explicit
    // false may be written as disabled.
    VARIANT enabled = property(element, IsEnabledProperty);
    if (enabled.vt == VT_BOOL && enabled.boolVal == VARIANT_FALSE)
        line += " disabled";
    if (auto *expand = pattern<IExpandCollapseProvider>(element, ExpandCollapsePattern)) {
        int state = 0;
        // The other states, partially expanded (2) and leaf node (3), add nothing to the line.
        if (SUCCEEDED(expand->get_ExpandCollapseState(&state)))
            line += state == 1 ? " expanded" : state == 0 ? " collapsed" : "";
        expand->Release();
    }
    if (auto *toggle = pattern<IToggleProvider>(element, TogglePattern)) {
        int state = 0;
        if (SUCCEEDED(toggle->get_ToggleState(&state)))
            line += state == 1 ? " on" : " off";
        toggle->Release();
    }
    return line;
}

// Writes the element, then its children depth first, two spaces per level: the root comes at depth
// 1 and its children at depth 2 with four spaces. The element's reference stays with the caller.
void walk(IRawElementProviderSimple *element, int depth)
{
    write(std::string(2 * depth, ' ') + describe(element));
    IRawElementProviderFragment *fragment = nullptr;
    // Bounds the recursion should the tree not end: an element at depth 41 is still written, but
    // its children are not visited. Being tested first, it also returns before a reference is
    // taken.
    if (depth > 40 ||
        FAILED(element->QueryInterface(__uuidof(IRawElementProviderFragment),
                                       reinterpret_cast<void **>(&fragment))) ||
        !fragment)
        return;
    IRawElementProviderFragment *child = nullptr;
    fragment->Navigate(NavigateDirection_FirstChild, &child);
    // The child holds its own reference, so its parent's fragment is not needed for the loop.
    fragment->Release();
    while (child) {
        IRawElementProviderSimple *simple = nullptr;
        if (SUCCEEDED(child->QueryInterface(__uuidof(IRawElementProviderSimple),
                                            reinterpret_cast<void **>(&simple))) &&
            simple) {
            walk(simple, depth + 1);
            simple->Release();
        }
        // The sibling is asked for while child is still held; releasing child first could leave
        // nothing to navigate from.
        IRawElementProviderFragment *next = nullptr;
        child->Navigate(NavigateDirection_NextSibling, &next);
        child->Release();
        child = next;
    }
}

std::string eventName(EVENTID id)
{
    switch (id) {
    case FocusChangedEvent: return "focus";
    case TextChangedEvent: return "text-changed";
    case InvokedEvent: return "invoked";
    case MenuOpenedEvent: return "menu-opened";
    case MenuClosedEvent: return "menu-closed";
    case WindowOpenedEvent: return "window-opened";
    default: return std::to_string(id);
    }
}

} // namespace

extern "C" {

// The return value becomes the answer to the sender's message. The walk runs to its end before
// returning, so when uia_walk sees uia::walked the lines are already written. Other requests get
// 0.
__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam,
                                                                 LPARAM lParam,
                                                                 IRawElementProviderSimple *root)
{
    if (wParam != uia::walkRequest || lParam != UiaRootObjectId || !root)
        return 0;
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    write("walk \"" + utf8(title) + "\"");
    walk(root, 1);
    write("end");
    return uia::walked;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple **host)
{
    if (!host)
        return E_INVALIDARG;
    *host = nullptr;
    return S_OK;
}

// The element is described during the call, so the line shows its state at the moment of the
// event.
__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *element,
                                                             EVENTID id)
{
    if (element)
        write("event " + eventName(id) + " " + describe(element));
    return S_OK;
}

// The old and new values are ignored; the line gives the property's number and the element as it
// is now.
__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(
    IRawElementProviderSimple *element, PROPERTYID id, VARIANT, VARIANT)
{
    if (element)
        write("event property " + std::to_string(id) + " " + describe(element));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *element,
                                                               int, int, BSTR text, BSTR)
{
    write("event notification \"" + utf8(text, text ? SysStringLen(text) : 0) + "\" " +
          (element ? describe(element) : std::string()));
    return S_OK;
}

// As when a screen reader runs: Qt raises its events only while a client listens.
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() { return TRUE; }

// Nothing to let go of here: walk() and describe() release each provider they obtain before they
// return.
__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple *) { return S_OK; }
__declspec(dllexport) HRESULT WINAPI UiaDisconnectAllProviders() { return S_OK; }
__declspec(dllexport) BOOL WINAPI UiaHasServerSideProvider(HWND) { return FALSE; }

} // extern "C"
