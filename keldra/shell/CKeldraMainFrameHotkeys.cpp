// The global hot keys as the main window answers them. The capture keys post the same commands as
// the menu, so the commands' own enable rules decide (a key pressed while a dialog is open does
// nothing); only the drawing key is answered while the frame is disabled: the open drawing pad
// disables it, and a second press closes the pad.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CKeldraHotkeyMessage.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraHotkeyAction.h"
#include "KeldraShellResources.h"

void CKeldraMainFrame::OnHotkey(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    if (!message || message->GetTypeID() != HotkeyMessageId)
        return;
    const int id = static_cast<CKeldraHotkeyMessage*>(message)->GetHotKeyId();
    try
    {
        CKeldraApp* app = KeldraGetApp();
        RefPtr<CKeldraAppSettingsModel> settings;
        RefPtr<CKeldraAppDrawingOptionsModel> drawing;
        if (app)
        {
            app->GetSettingsModel(settings);
            app->GetDrawingOptionsModel(drawing);
        }
        if (!settings || !drawing)
            return;
        RunKeldraHotkey(*this, static_cast<CVxObserverDispatcher*>(this), id, *settings, *drawing, CaptureState(),
                        HasModel() ? GetModel() : nullptr);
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
