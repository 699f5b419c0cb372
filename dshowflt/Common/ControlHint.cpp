/*
 * Rewrites the hint only when the control changes, so repeated mouse messages over one control
 * cost nothing.
 */
#include "ControlHint.h"

void SetControlHint(ControlHintState* state, HWND control, HWND text)
{
    if (state == NULL || control == state->lastControl)
    {
        return;
    }
    state->lastControl = control;
    TCHAR hint[256];
    const int id = GetDlgCtrlID(control);
    // A control id of 0 or below has no string to look up and blanks the hint.
    if (id <= 0 || LoadString(g_hInst, static_cast<UINT>(id), hint, 256) <= 0)
    {
        hint[0] = TEXT('\0');
    }
    SetWindowText(text, hint);
}
