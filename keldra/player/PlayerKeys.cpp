/*
 * Tests for held modifiers, runs keys through an accelerator table and reads the control's
 * full-screen flag.
 */
#include "PlayerKeys.h"

BOOL IsModifierKeyHeld()
{
    // GetKeyState sets the high bit while a key is down, which makes its result negative.
    return (::GetKeyState(VK_CONTROL) < 0) || (::GetKeyState(VK_SHIFT) < 0) || (::GetKeyState(VK_MENU) < 0);
}

BOOL TranslatePlayerKey(HWND dialog, HACCEL accelerators, UINT message, WPARAM key, LPARAM flags)
{
    MSG msg = {};
    msg.hwnd = dialog;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = flags;
    return accelerators && ::TranslateAcceleratorA(dialog, accelerators, &msg);
}

BOOL IsPlayerFullScreen(IVexoraPlayControl* control)
{
    VARIANT_BOOL on = VARIANT_FALSE;
    return SUCCEEDED(control->get_FullScreen(&on)) && on == VARIANT_TRUE;
}
