/*
 * Turns the key and modifiers of a hot-key control into a system registration or a readable text.
 * RegisterHotKeyChecked translates the modifiers, tries the key with ProbeHotKey and then
 * registers it for good. The probe's results 0 and 1 are also the ids of the messages in
 * HotKeyTexts, so the two must be changed together.
 */
#include "VxHotKeys.h"

#include <commctrl.h>

#include "CVxException.h"
#include "CVxStringDepository.h"

namespace {

const CVxStringDepository& HotKeyTexts()
{
    static const CVxStringDepository texts = {
        {0, "Key already selected, please select another key."},
        {1, "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key."},
    };
    return texts;
}

const char kProbeAtom[] = "KOVA_KELDRA_TEMP_HK";

CString KeyName(UINT virtualKey, bool extended)
{
    // GetKeyNameText expects the layout of a key message's lParam: the scan code from bit 16 and
    // the extended-key flag in bit 24, which tells Insert from its twin on the numeric pad.
    LONG lParam = static_cast<LONG>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16);
    if (extended)
        lParam |= 1L << 24;
    char name[64] = "";
    ::GetKeyNameTextA(lParam, name, sizeof name);
    return CString(name);
}

} // namespace

// The two flag sets number Shift and Alt the other way round. Ctrl+Shift is 3 in the control and
// becomes 6 here; passed on unchanged, 3 would mean Ctrl+Alt. HOTKEYF_EXT is dropped, since its
// value would be read as the Windows key.
UINT HotKeyModifiersToRegister(UINT hotKeyModifiers)
{
    UINT modifiers = 0;
    if (hotKeyModifiers & HOTKEYF_SHIFT)
        modifiers |= MOD_SHIFT;
    if (hotKeyModifiers & HOTKEYF_CONTROL)
        modifiers |= MOD_CONTROL;
    if (hotKeyModifiers & HOTKEYF_ALT)
        modifiers |= MOD_ALT;
    return modifiers;
}

int ProbeHotKey(UINT virtualKey, UINT registerModifiers)
{
    if (virtualKey == VK_F12)
        return 1;
    // The atom provides an id for the trial registration, which belongs to the calling thread and
    // not to a window.
    ATOM atom = ::GlobalAddAtomA(kProbeAtom);
    BOOL registered = ::RegisterHotKey(nullptr, atom, registerModifiers, virtualKey);
    ::GlobalDeleteAtom(atom);
    if (!registered)
        return 0;
    ::UnregisterHotKey(nullptr, atom);
    return 3;
}

BOOL RegisterHotKeyChecked(HWND hWnd, int id, UINT virtualKey, UINT hotKeyModifiers)
{
    if (virtualKey == 0 && hotKeyModifiers == 0)
        return 0;
    UINT modifiers = HotKeyModifiersToRegister(hotKeyModifiers);
    int probe = ProbeHotKey(virtualKey, modifiers);
    if (probe == 0 || probe == 1)
        throw CVxException(HotKeyTexts().GetString(probe));
    // Another program can take the key between the probe and this call, so a failure here gets the
    // same text as a taken key.
    if (!::RegisterHotKey(hWnd, id, modifiers, virtualKey))
        throw CVxException(HotKeyTexts().GetString(0));
    return TRUE;
}

BOOL UnregisterWndHotKey(HWND hWnd, int id)
{
    return ::UnregisterHotKey(hWnd, id);
}

CString GetHotKeyText(UINT virtualKey, UINT hotKeyModifiers)
{
    CString text;
    if (virtualKey == 0 && hotKeyModifiers == 0)
        return text;
    if (hotKeyModifiers & HOTKEYF_CONTROL)
        text += KeyName(VK_CONTROL, false) + "+";
    if (hotKeyModifiers & HOTKEYF_SHIFT)
        text += KeyName(VK_SHIFT, false) + "+";
    if (hotKeyModifiers & HOTKEYF_ALT)
        text += KeyName(VK_MENU, false) + "+";
    text += KeyName(virtualKey, (hotKeyModifiers & HOTKEYF_EXT) != 0);
    return text;
}
