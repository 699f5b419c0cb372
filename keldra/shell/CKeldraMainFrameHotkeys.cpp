// The global hot keys as the main window answers them. The capture keys post the same commands as
// the menu, so the commands' own enable rules decide (a key pressed while a dialog is open does
// nothing); only the drawing key is answered while the frame is disabled: the open drawing pad
// disables it, and a second press closes the pad.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CKeldraDrawingPadWnd.h"
#include "CKeldraHotkeyMessage.h"
#include "CKeldraSourceStreamModel.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraShellResources.h"

namespace {

// The capture mode in which the drawing key only beeps: frames are taken one by one.
const int kManualModeBeeps = 2;

} // namespace

void CKeldraMainFrame::OnHotkey(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    if (!message || message->GetTypeID() != HotkeyMessageId)
        return;
    const int id = static_cast<CKeldraHotkeyMessage*>(message)->GetHotKeyId();
    try
    {
        CKeldraApp* app = KeldraGetApp();
        SmartPtr<CKeldraAppSettingsModel> settings;
        SmartPtr<CKeldraAppDrawingOptionsModel> drawing;
        if (app)
        {
            app->GetSettingsModel(settings);
            app->GetDrawingOptionsModel(drawing);
        }
        if (!settings || !drawing)
            return;
        const int state = CaptureState();
        const bool capturing = state == CKeldraSourceModel::Capturing;
        const bool paused = state == CKeldraSourceModel::Paused;
        if (!IsWindowEnabled())
        {
            CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::GetInstance();
            if (id == drawing->GetHotkeyId() && capturing && pad && pad->m_hWnd)
                pad->PostMessage(WM_CLOSE);
            return;
        }
        if (id == settings->GetStartStopHotkeyId())
        {
            PostMessage(WM_COMMAND, capturing || paused ? ID_KELDRA_CAPTURE_STOP : ID_KELDRA_CAPTURE_START);
        }
        else if (id == settings->GetPauseResumeHotkeyId())
        {
            if (capturing || paused)
                PostMessage(WM_COMMAND, capturing ? ID_KELDRA_CAPTURE_PAUSE : ID_KELDRA_CAPTURE_RESUME);
        }
        else if (id == settings->GetCaptureFrameHotkeyId())
        {
            PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_NEXT_FRAME);
        }
        else if (id == drawing->GetHotkeyId())
        {
            // Drawing needs a running, timed capture: a manual capture or none at all beeps, and
            // so does a pad that cannot be put up.
            if (!capturing || GetModel()->GetStreamModel()->GetCaptureMode() == kManualModeBeeps)
            {
                ::MessageBeep(MB_OK);
                return;
            }
            CArray<UINT> cursorIds;
            drawing->GetCursorIds(cursorIds);
            if (!CKeldraDrawingPadWnd::Open(this, cursorIds, drawing->GetCursorIndex(), drawing->GetPenWidth(),
                                            drawing->GetPenColor(), static_cast<CVxObserverDispatcher*>(this)))
                ::MessageBeep(MB_OK);
        }
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}
