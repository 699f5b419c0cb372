/*
 * Scales dialog units by what a measuring dialog reports, and drains the calling thread's message
 * queue.
 */
#include "VxDialogFunctions.h"

#include "CVxGetDialogBaseUnitsDlg.h"
#include "CWinThread.h"
#include "VxUiResources.h"

BOOL DialogUnitsToPixels(int& x, int& y)
{
    CVxGetDialogBaseUnitsDlg measure;
    measure.Create(IDD_VX_GET_DIALOG_BASE_UNITS, nullptr);
    // MulDiv rounds to the nearest pixel: 7 units at 75 pixels per 50 are 10.5 and become 11.
    x = ::MulDiv(x, measure.m_pixelsX, 50);
    y = ::MulDiv(y, measure.m_pixelsY, 50);
    measure.DestroyWindow();
    return TRUE;
}

void PumpWaitingMessages()
{
    MSG msg;
    for (CWinThread* thread = AfxGetThread(); thread && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);)
        thread->PumpMessage();
}
