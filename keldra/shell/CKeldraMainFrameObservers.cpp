// What the frame does with the broadcasts of the models it observes: the recording's progress,
// errors and end, the large-preview warning, the title and the drawing pad's tray picture.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraDrawingPadWnd.h"
#include "CKeldraHotkeyMessage.h"
#include "CKeldraSourcePreviewModel.h"
#include "KeldraAppConstants.h"
#include "KeldraAppSettings.h"
#include "KeldraCaptureEvents.h"
#include "KeldraFrameTexts.h"
#include "KeldraMessageIds.h"
#include "KeldraStatusRules.h"
#include "KeldraWorklistMessageIds.h"
#include "KfwMessages.h"

const VXOBSERVERMAPENTRY* CKeldraMainFrame::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(CaptureStartedMessageId, CKeldraMainFrame, OnCaptureStarting),
        VX_OBSERVER_ENTRY(CaptureStateNotifiedMessageId, CKeldraMainFrame, OnNotificationIgnored),
        VX_OBSERVER_ENTRY(CaptureProgressMessageId, CKeldraMainFrame, OnCaptureProgress),
        VX_OBSERVER_ENTRY(CaptureErrorMessageId, CKeldraMainFrame, OnCaptureError),
        VX_OBSERVER_ENTRY(CaptureStateChangedMessageId, CKeldraMainFrame, OnCaptureStateChanged),
        VX_OBSERVER_ENTRY(CaptureCompletedMessageId, CKeldraMainFrame, OnCaptureCompleted),
        VX_OBSERVER_ENTRY(FilterCaptureSourceChangedMessageId, CKeldraMainFrame, OnLargePreviewCheck),
        VX_OBSERVER_ENTRY(PreviewChangedMessageId, CKeldraMainFrame, OnLargePreviewCheck),
        VX_OBSERVER_ENTRY(WorklistLoadFailedMessageId, CKeldraMainFrame, OnWorklistLoadFailed),
        VX_OBSERVER_ENTRY(WorklistItemChangedMessageId, CKeldraMainFrame, OnTitleChanged),
        VX_OBSERVER_ENTRY(WorklistSelectionChangedMessageId, CKeldraMainFrame, OnTitleChanged),
        VX_OBSERVER_ENTRY(WorklistChangedMessageId, CKeldraMainFrame, OnTitleChanged),
        VX_OBSERVER_ENTRY(DrawingPadOpenedMessageId, CKeldraMainFrame, OnDrawingPadOpened),
        VX_OBSERVER_ENTRY(DrawingPadClosedMessageId, CKeldraMainFrame, OnDrawingPadClosed),
        VX_OBSERVER_ENTRY(HotkeyMessageId, CKeldraMainFrame, OnHotkey),
        VX_OBSERVER_ENTRY(WorklistPathChangedMessageId, CKeldraMainFrame, OnTitleChanged),
        VX_OBSERVER_MAP_END};
    return map;
}

void CKeldraMainFrame::OnCaptureStarting(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    KeldraHideForCaptureStart(*this, *KeldraRequireSettings(), KeldraSettleAlways);
}

void CKeldraMainFrame::OnNotificationIgnored(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
}

void CKeldraMainFrame::OnCaptureProgress(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    if (!m_hWnd || !HasModel() || GetModel()->GetCaptureState() != CKeldraSourceModel::Capturing)
        return;
    if (IsWindowVisible())
    {
        // The tool bars and the status bar follow the recording at once, not at the next idle.
        SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    }
    CKeldraSourceModel* source = GetModel();
    const LONGLONG elapsed = source->GetCaptureDurationMs();
    ShowProgress(elapsed, source->GetCapturedFrameCount(), source->GetDroppedFrameCount());
    AdvanceTrayBlink(elapsed);
}

void CKeldraMainFrame::OnCaptureError(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    if (!message)
        return;
    try
    {
        ShowKeldraCaptureError(static_cast<CKeldraCaptureErrorMessage*>(message)->GetErrorCode(),
                               KeldraFrameText(FrameTextMayBeCorrupted));
    }
    catch (...)
    {
        // The recording has ended either way; a failing box has nothing more to say.
    }
}

void CKeldraMainFrame::OnCaptureStateChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    AdvanceTrayBlink(0);
    if (HasModel())
        SetStatusMode(KeldraStatusModeFor(GetModel()->GetCaptureState()));
}

void CKeldraMainFrame::WarnLargePreview()
{
    if (!m_hWnd || !IsWindowEnabled() || !HasModel())
        return;
    RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
    if (!settings->GetWarnLargePreview() || !GetModel()->GetPreviewModel()->IsPreviewOn() || !IsLargeCaptureArea())
        return;
    ShowAndActivate();
    BOOL checked = FALSE;
    KeldraGetApp()->MessageBoxWithCheck(KeldraFrameText(FrameTextLargePreview), &checked, FALSE, nullptr);
    settings->SetWarnLargePreview(!checked);
}

void CKeldraMainFrame::OnLargePreviewCheck(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    WarnLargePreview();
}

void CKeldraMainFrame::OnWorklistLoadFailed(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    AfxMessageBox(KeldraFrameText(FrameTextLoadWorklistFailed), MB_OK | MB_ICONERROR);
}

void CKeldraMainFrame::OnDrawingPadOpened(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    m_trayIcon.SetState(KeldraTrayDrawing);
}

void CKeldraMainFrame::OnDrawingPadClosed(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    UpdateTrayIconState();
}

void CKeldraMainFrame::OnTitleChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    UpdateTitle();
}
