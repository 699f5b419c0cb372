#include "CKeldraNotificationTargetWnd.h"

#include "CException.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CVxException.h"
#include "CWinApp.h"
#include "KeldraMessageIds.h"
#include "MessageMap.h"

const char* const CKeldraNotificationTargetWnd::ClassName = "KELDRANOTIFICATIONTARGETWND";
const UINT CKeldraNotificationTargetWnd::CaptureNotifyMessage =
    ::RegisterWindowMessageA("MM_CAP_NOTIFICATIONTARGETWND_CAPTURE_NOTIFY");
const UINT CKeldraNotificationTargetWnd::DelayedActionMessage =
    ::RegisterWindowMessageA("MM_CAP_NOTIFICATIONTARGETWND_DELAYEDACTION_NOTIFY");

namespace {
void ShowErrorBox(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}
} // namespace

BEGIN_MESSAGE_MAP(CKeldraNotificationTargetWnd, CWnd)
    ON_REGISTERED_MESSAGE(CKeldraNotificationTargetWnd::CaptureNotifyMessage, OnCaptureNotify)
    ON_REGISTERED_MESSAGE(CKeldraNotificationTargetWnd::DelayedActionMessage, OnDelayedActionNotify)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CKeldraNotificationTargetWnd::Create()
{
    // A class left registered by an earlier window stays in use.
    RegisterFrameworkClass(ClassName);
    if (!CreateEx(WS_EX_APPWINDOW, ClassName, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL))
    {
        return FALSE;
    }
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void CKeldraNotificationTargetWnd::PostDelayedAction()
{
    ::PostMessageA(m_hWnd, DelayedActionMessage, 0, 0);
}

void CKeldraNotificationTargetWnd::PostNcDestroy()
{
    delete this;
}

LRESULT CKeldraNotificationTargetWnd::OnCaptureNotify(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case StateChanged:
    {
        CVxMessage message(CaptureStateNotifyId);
        BroadcastToObservers(&message);
        break;
    }
    case CaptureCompleted:
    {
        CVxMessage message(CaptureCompletedNotifyId);
        BroadcastToObservers(&message);
        break;
    }
    case CaptureError:
    {
        CKeldraCaptureErrorMessage message(CaptureErrorNotifyId, static_cast<HRESULT>(lParam));
        BroadcastToObservers(&message);
        break;
    }
    case Progress:
    {
        CVxMessage message(CaptureProgressNotifyId);
        BroadcastToObservers(&message);
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT CKeldraNotificationTargetWnd::OnDelayedActionNotify(WPARAM, LPARAM)
{
    CVxMessage message(DelayedActionNotifyId);
    BroadcastToObservers(&message);
    return 0;
}

void CKeldraNotificationTargetWnd::OnClose()
{
}

void CKeldraNotificationTargetWnd::BroadcastToObservers(stingray::foundation::IMessage* message)
{
    // The user-interface entry point of a capture notification: what a handler throws is shown
    // and ends this notification only.
    try
    {
        UpdateAllObservers(nullptr, message);
    }
    catch (const CVxException& e)
    {
        ShowErrorBox(e.GetText());
    }
    catch (CException* e)
    {
        char text[512] = "";
        e->GetErrorMessage(text, sizeof(text));
        e->Delete();
        ShowErrorBox(text);
    }
}
