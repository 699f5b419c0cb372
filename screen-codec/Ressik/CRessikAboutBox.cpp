/*
 * Shows a modal box from a dialog template and closes it on OK or Cancel; Escape also arrives as
 * IDCANCEL, so it needs no case of its own.
 */
#include "CRessikAboutBox.h"

#include "RessikResource.h"

void CRessikAboutBox::Show(HINSTANCE module, HWND parent)
{
    DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_RESSIK_ABOUT), parent, DialogProc, 0);
}

INT_PTR CALLBACK CRessikAboutBox::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
