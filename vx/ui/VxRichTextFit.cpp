/*
 * Searches by resizing the control and reading measured, which has to be updated while
 * RequestResize runs.
 */
#include "VxRichTextFit.h"

#include "CRichEditCtrl.h"

void FitRichEditWidth(CRichEditCtrl& edit, const SIZE& measured)
{
    int low = 0;
    int high = ::GetSystemMetrics(SM_CXFULLSCREEN);
    int referenceHeight = 0;
    while (low < high)
    {
        int width = (low + high) / 2;
        edit.MoveWindow(0, 0, width, 1);
        RECT format = {0, 0, width, 1};
        edit.SetRect(&format);
        edit.RequestResize();
        // The first trial sets the height to keep: a screen width of 1920 starts at 960, and the
        // next trial is 479.
        if (referenceHeight == 0)
            referenceHeight = measured.cy;
        if (measured.cy > referenceHeight)
            low = width + 1;
        else
            high = width - 1;
    }
}
