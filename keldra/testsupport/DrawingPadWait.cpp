#include "DrawingPadWait.h"

#include "CKeldraDrawingPadWnd.h"
#include "VxDialogFunctions.h"
#include "WaitUntil.h"

bool DrawingPadGone(DWORD timeoutMs)
{
    return WaitUntil(
        [] {
            PumpWaitingMessages();
            return CKeldraDrawingPadWnd::GetInstance() == nullptr;
        },
        timeoutMs);
}
