#include "PlayerWindowLock.h"

#include "CMMPlayerPreviewWnd.h"
#include "CVxException.h"
#include "VxHResult.h"

void SetPlayerWindowLock(IVexoraPlayControl* control, BOOL lock)
{
    VxCheck(control->put_LockWindowPos(lock ? VARIANT_TRUE : VARIANT_FALSE));
}

BOOL IsPlayerWindowLocked(IVexoraPlayControl* control)
{
    VARIANT_BOOL lock = VARIANT_FALSE;
    return control && SUCCEEDED(control->get_LockWindowPos(&lock)) && lock == VARIANT_TRUE;
}

BOOL KeepPlayerPlaceWhileLocked(IVexoraPlayControl* control, WINDOWPOS* windowPos, const std::function<void()>& layout)
{
    if (!IsPlayerWindowLocked(control))
        return FALSE;
    try
    {
        SetPlayerWindowLock(control, FALSE);
        layout();
        SetPlayerWindowLock(control, TRUE);
    }
    catch (const CVxException&)
    {
        // The dialog keeps its place whatever the layout met.
    }
    windowPos->flags = CMMPlayerPreviewWnd::kKeepPlace;
    return TRUE;
}
