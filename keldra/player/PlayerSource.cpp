/*
 * Takes a play control from one file to the next: it is stopped and reset, then either closed or
 * opened again through the dialog's own step.
 */
#include "PlayerSource.h"

#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "VxHResult.h"

HRESULT OpenPlayerSource(IVexoraPlayControl* control, HWND dialog, UINT message, HWND videoWindow, const CString& name)
{
    // Window handles have 32 significant bits, so the cast to long loses nothing on 64-bit Windows
    // either.
    VxCheck(control->SetNotificationTarget(static_cast<long>(reinterpret_cast<LONG_PTR>(dialog)),
                                           static_cast<long>(message)));
    VARIANT_BOOL ownWindow = VARIANT_FALSE;
    VxCheck(control->get_HasOwnWindow(&ownWindow));
    if (ownWindow == VARIANT_FALSE)
        VxCheck(control->put_VideoWindow(static_cast<long>(reinterpret_cast<LONG_PTR>(videoWindow))));
    // Not put through VxCheck, because the caller tells the failure codes apart.
    return control->put_Source(CVxBstr(name).Get());
}

void ClosePlayerSource(IVexoraPlayControl* control)
{
    // This result is dropped, so a failure here does not keep the video window from being taken
    // away.
    control->SetNotificationTarget(0, 0);
    VxCheck(control->put_VideoWindow(0));
}

PlayerSourceChange ChangePlayerSource(IVexoraPlayControl* control, const CString& name,
                                      const std::function<BOOL()>& open)
{
    VxCheck(control->Stop());
    VxCheck(control->Reset());
    if (name.IsEmpty())
    {
        ClosePlayerSource(control);
        return PlayerSourceChange::Closed;
    }
    return open() ? PlayerSourceChange::Opened : PlayerSourceChange::Refused;
}

void ForgetRefusedSource(CString& name)
{
    if (name.IsEmpty())
        return;
    // Emptied before the throw, so the caller's name is already gone when the exception is caught.
    name.Empty();
    throw CVxInvalidArgumentException("");
}
