// The hidden window to which the capture control posts its notifications from its own threads,
// and to which the program posts a stop asked for on the screen capture filter's streaming
// thread. Each arrives here on the user-interface thread and goes out as an observer message to
// the capture source model.
//
// A handler's exception ends that notification here: its text reaches the user as an error box,
// and the window goes on receiving notifications. Nothing leaves the window procedure.
#pragma once

#include "CNoRefCountImpl.h"
#include "CWnd.h"
#include "ISubjectImpl.h"

class CKeldraNotificationTargetWnd : public CWnd,
                                     public stingray::foundation::CNoRefCountImpl<stingray::foundation::ISubjectImpl>
{
public:
    // Window class and registered messages, fixed while the program's statics are initialised.
    static const char* const ClassName;
    static const UINT CaptureNotifyMessage;
    static const UINT DelayedActionMessage;

    // The wParam of the capture notify message.
    enum CaptureNotifyCode
    {
        StateChanged = 0,
        CaptureCompleted = 1,
        CaptureError = 2,
        Progress = 3
    };

    CKeldraNotificationTargetWnd() = default;

    // Registers the class (or reuses it) and creates the invisible window; FALSE when the
    // window cannot be created.
    BOOL Create();
    // Posts the delayed action to the window; safe from any thread.
    void PostDelayedAction();

protected:
    // The object goes with its window.
    void PostNcDestroy() override;

private:
    LRESULT OnCaptureNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDelayedActionNotify(WPARAM wParam, LPARAM lParam);
    // A close sent to the hidden window (a task ending tool posts one to every window of the
    // process) leaves it: the program ends through its main window, and needs this one until then.
    void OnClose();
    // Sends the message to the observers; an exception of theirs is shown to the user here.
    void BroadcastToObservers(stingray::foundation::IMessage* message);

    DECLARE_MESSAGE_MAP()
};
