// What the frame does with the broadcasts of the models it observes: the recording's progress,
// errors and end, the large-preview warning, the title and the drawing pad's tray picture.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraDrawingPadWnd.h"
#include "CKeldraSourcePreviewModel.h"
#include "KeldraAppConstants.h"
#include "KeldraFrameTexts.h"
#include "KeldraMessageIds.h"
#include "KeldraStatusRules.h"
#include "KeldraWorklistMessageIds.h"
#include "KfwMessages.h"
#include "VxErrorTexts.h"

namespace {

// The pause after the frame has gone, so that the recording does not start with its picture.
const DWORD kStartSettleMs = 100;

SmartPtr<CKeldraAppSettingsModel> FrameSettings()
{
    SmartPtr<CKeldraAppSettingsModel> settings;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetSettingsModel(settings);
    if (!settings)
        throw CVxException("");
    return settings;
}

} // namespace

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
    SmartPtr<CKeldraAppSettingsModel> settings = FrameSettings();
    if (settings->GetMinimizeOnCaptureStart())
    {
        ShowWindow(SW_HIDE);
        ShowWindow(SW_MINIMIZE);
    }
    if (settings->GetBeepOnStartStop())
        ::MessageBeep(MB_OK);
    ::Sleep(kStartSettleMs);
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
        const HRESULT error = static_cast<CKeldraCaptureErrorMessage*>(message)->GetErrorCode();
        CString text = GetHResultText(error);
        if (HRESULT_FACILITY(error) == FACILITY_WIN32 && HRESULT_CODE(error) == ERROR_DISK_FULL)
            text += KeldraFrameText(FrameTextMayBeCorrupted);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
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
    SmartPtr<CKeldraAppSettingsModel> settings = FrameSettings();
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
