// How the wizard runs a recording: Finish and the capture commands, the checks before a start,
// the start's three questions, the source model's broadcasts and the global hot keys.
#include "CKeldraWizardPrpSht.h"

#include "CCmdUI.h"
#include "CKeldraApp.h"
#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraCapturingReportDlg.h"
#include "CKeldraCountDownDlg.h"
#include "CKeldraDrawingPadWnd.h"
#include "CKeldraHotkeyMessage.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraTargetFormats.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxHRFailedException.h"
#include "CVxOverwriteDlg.h"
#include "CWaitCursor.h"
#include "KeldraAppSettings.h"
#include "KeldraCaptureEvents.h"
#include "KeldraCapturingReport.h"
#include "KeldraHotkeyAction.h"
#include "KeldraMessageIds.h"
#include "KeldraRecordingEnd.h"
#include "KeldraShellResources.h"
#include "KeldraStartFailure.h"
#include "KeldraStatusRules.h"
#include "VxFormatting.h"
#include "KeldraCaptureRules.h"
#include "KeldraValues.h"

namespace {

const int kCountDownStarts = 0;

void ShowError(const char* text, KeldraWizardErrorId fallback)
{
    AfxMessageBox(text && *text ? CString(text) : KeldraWizardError(fallback), MB_OK | MB_ICONERROR);
}

// The number of the first target format whose extension is the path's; the AVI format when none.
int TargetFormatOf(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const CString extension = dot < 0 || dot < path.ReverseFind('\\') ? CString() : path.Mid(dot + 1);
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    const int number = formats->FindByExtension(extension);
    return number < 0 ? CKeldraTargetFormats::AviFormat : number;
}

} // namespace

const VXOBSERVERMAPENTRY* CKeldraWizardPrpSht::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(CaptureStartedMessageId, CKeldraWizardPrpSht, OnCaptureStarted),
        VX_OBSERVER_ENTRY(CaptureProgressMessageId, CKeldraWizardPrpSht, OnCaptureProgress),
        VX_OBSERVER_ENTRY(CaptureErrorMessageId, CKeldraWizardPrpSht, OnCaptureError),
        VX_OBSERVER_ENTRY(CaptureStateChangedMessageId, CKeldraWizardPrpSht, OnCaptureStateChanged),
        VX_OBSERVER_ENTRY(CaptureCompletedMessageId, CKeldraWizardPrpSht, OnCaptureCompleted),
        VX_OBSERVER_ENTRY(DrawingPadOpenedMessageId, CKeldraWizardPrpSht, OnDrawingPadOpened),
        VX_OBSERVER_ENTRY(DrawingPadClosedMessageId, CKeldraWizardPrpSht, OnDrawingPadClosed),
        VX_OBSERVER_ENTRY(HotkeyMessageId, CKeldraWizardPrpSht, OnHotkey),
        VX_OBSERVER_ENTRY(CaptureStateNotifiedMessageId, CKeldraWizardPrpSht, OnNotificationIgnored),
        VX_OBSERVER_MAP_END};
    return map;
}

void CKeldraWizardPrpSht::OnStartStop()
{
    try
    {
        const int state = CaptureState();
        if (state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused)
            StopCapture();
        else if (CanStart())
            StartCapture();
    }
    catch (const CVxHRFailedException& error)
    {
        ShowError(StartFailureText(error), WizardErrorUnknown);
    }
    catch (const CVxException& error)
    {
        ShowError(error.GetText(), WizardErrorUnknown);
    }
    catch (...)
    {
        ShowError(nullptr, WizardErrorUnknown);
    }
}

CString CKeldraWizardPrpSht::StartFailureText(const CVxHRFailedException& error) const
{
    CString text = error.GetText();
    try
    {
        if (HasModel() &&
            KeldraIsMediaPlayerFailure(error.GetHResult(), GetModel()->GetStreamModel()->GetTargetFormat()))
            text += KeldraWizardText(WizardTextNeedsMediaPlayer);
    }
    catch (const CVxException&)
    {
        // Without the format the hint is left out.
    }
    return text;
}

BOOL CKeldraWizardPrpSht::CanStart()
{
    try
    {
        RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
        switch (m_sourceKind)
        {
        case DesktopKind:
            screen->SelectFullScreenSource();
            return TRUE;
        case ActiveWindowKind:
        case ActiveClientKind:
            MinimizeForSourceSelection();
            try
            {
                if (m_sourceKind == ActiveWindowKind)
                    screen->SelectActiveWindowSource();
                else
                    screen->SelectActiveClientSource();
            }
            catch (...)
            {
                RestoreAfterSourceSelection();
                throw;
            }
            RestoreAfterSourceSelection();
            return TRUE;
        case PickedWindowKind:
            if (screen->IsSelectedWindowSource() && screen->GetSourceWindowHandle() != 0)
                return TRUE;
            SetActivePage(&m_sourcePage);
            AfxMessageBox(KeldraWizardError(WizardErrorNoSourceWindow), MB_OK);
            return FALSE;
        case DesktopAreaKind:
            if (screen->IsDesktopAreaSource())
                return TRUE;
            SetActivePage(&m_sourcePage);
            AfxMessageBox(KeldraWizardError(WizardErrorNoDesktopArea), MB_OK);
            return FALSE;
        default:
            return FALSE;
        }
    }
    catch (const CVxException&)
    {
        AfxMessageBox(KeldraWizardError(WizardErrorSelectSourceFailed), MB_OK | MB_ICONERROR);
        return FALSE;
    }
}

void CKeldraWizardPrpSht::StartCapture()
{
    CWaitCursor wait;
    CString path;
    CString requested;
    try
    {
        m_targetPage.CommitPath();
        path = m_targetPage.GetPath();
        requested = path;
        CVxFileUtility files;
        if (!files.IsValidPathLength(path) || !files.IsValidFileName(path.Mid(path.ReverseFind('\\') + 1)))
        {
            SetActivePage(&m_targetPage);
            AfxMessageBox(KeldraWizardError(WizardErrorInvalidTarget), MB_OK);
            return;
        }
        RefPtr<CKeldraSourceStreamModel> stream = GetModel()->GetStreamModel();
        stream->SetTargetFormat(TargetFormatOf(path));
        RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
        if (settings->GetWaitBeforeCapture())
        {
            CKeldraCountDownDlg countDown(nullptr);
            countDown.SetDelay(settings->GetStartDelay());
            if (countDown.DoModal() != kCountDownStarts)
                return;
        }
        stream->StartCapture(*this, *this, *this, m_hWnd, path);
    }
    catch (const CVxHRFailedException& error)
    {
        // The model announces a start before the capture control starts: when the control then
        // fails, no recording began and the Capturing page gives way to the page of the start
        // (in each handler). An ASF target's failure names what it needs.
        ReturnToStartPage();
        ShowError(StartFailureText(error), WizardErrorCaptureFailed);
        return;
    }
    catch (const CVxException& error)
    {
        ReturnToStartPage();
        ShowError(error.GetText(), WizardErrorCaptureFailed);
        return;
    }
    catch (...)
    {
        ReturnToStartPage();
        ShowError(nullptr, WizardErrorCaptureFailed);
        return;
    }
    AddToWorklist(path, requested);
}

void CKeldraWizardPrpSht::ReturnToStartPage()
{
    if (m_returnPage)
        SetActivePage(m_returnPage);
    m_returnPage = nullptr;
}

void CKeldraWizardPrpSht::AddToWorklist(const CString& path, const CString& requestedPath)
{
    try
    {
        RefPtr<CKeldraProjectModel> worklist;
        KeldraGetApp()->GetProjectModel(worklist);
        int index = 0;
        if (worklist->IsPathAbsent(path, index))
        {
            const int separator = path.ReverseFind('\\');
            const CString folder = separator < 0 ? CString() : path.Left(separator);
            // A renamed recording is added only when the worklist asks for it; otherwise the
            // index stays past the end and nothing is selected.
            if (path == requestedPath || worklist->m_addCapturedFiles)
                index = worklist->AddFile(folder, path.Mid(separator + 1));
        }
        if (index >= 0 && index < worklist->GetCount())
            worklist->SelectOnly(index);
    }
    catch (...)
    {
        // The recording is on disk whether or not the worklist lists it.
    }
}

void CKeldraWizardPrpSht::StopCapture()
{
    RunCaptureCommand([](CKeldraSourceModel& source) { source.StopCapture(); }, WizardErrorStopFailed);
}

template <class Action>
void CKeldraWizardPrpSht::RunCaptureCommand(Action action, KeldraWizardErrorId fallback)
{
    try
    {
        CWaitCursor wait;
        action(*GetModel());
    }
    catch (const CVxHRFailedException& error)
    {
        ShowError(error.GetText(), fallback);
    }
    catch (const CVxException& error)
    {
        ShowError(error.GetText(), fallback);
    }
    catch (...)
    {
        ShowError(nullptr, fallback);
    }
}

void CKeldraWizardPrpSht::OnCaptureStart()
{
    const int state = CaptureState();
    if (GetActivePage() == &m_welcomePage || state == CKeldraSourceModel::Capturing ||
        state == CKeldraSourceModel::Paused)
        return;
    OnStartStop();
}

void CKeldraWizardPrpSht::OnCaptureStop()
{
    const int state = CaptureState();
    if (state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused)
        StopCapture();
}

void CKeldraWizardPrpSht::OnCapturePause()
{
    RunCaptureCommand([](CKeldraSourceModel& source) { source.PauseCapture(); }, WizardErrorPauseFailed);
}

void CKeldraWizardPrpSht::OnCaptureResume()
{
    RunCaptureCommand([](CKeldraSourceModel& source) { source.ResumeCapture(); }, WizardErrorResumeFailed);
}

void CKeldraWizardPrpSht::OnCaptureNextFrame()
{
    if (CaptureState() != CKeldraSourceModel::Capturing ||
        GetModel()->GetStreamModel()->GetCaptureMode() != KeldraManualMode)
        return;
    RunCaptureCommand([](CKeldraSourceModel& source) { source.CaptureNextFrame(); }, WizardErrorResumeFailed);
}

void CKeldraWizardPrpSht::OnUpdateCaptureStart(CCmdUI* pCmdUI)
{
    const int state = CaptureState();
    pCmdUI->Enable(m_hWnd && IsWindowEnabled() && HasModel() && GetActivePage() != &m_welcomePage &&
                   state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused);
}

void CKeldraWizardPrpSht::OnUpdateCaptureStop(CCmdUI* pCmdUI)
{
    const int state = CaptureState();
    pCmdUI->Enable(m_hWnd && IsWindowEnabled() && HasModel() &&
                   (state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused));
}

void CKeldraWizardPrpSht::OnUpdateCapturePause(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_hWnd && IsWindowEnabled() && HasModel() && CaptureState() == CKeldraSourceModel::Capturing);
}

void CKeldraWizardPrpSht::OnUpdateCaptureResume(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_hWnd && IsWindowEnabled() && HasModel() && CaptureState() == CKeldraSourceModel::Paused);
}

void CKeldraWizardPrpSht::OnUpdateCaptureNextFrame(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_hWnd && IsWindowEnabled() && HasModel() && CaptureState() == CKeldraSourceModel::Capturing &&
                   GetModel()->GetStreamModel()->GetCaptureMode() == KeldraManualMode);
}

int CKeldraWizardPrpSht::ConfirmOverwrite(const CString& targetPath, BOOL aviFlag)
{
    CString message;
    message.Format(KeldraWizardText(WizardTextFileExists), static_cast<LPCSTR>(targetPath));
    const CString caption = KeldraWizardText(WizardTextOverwrite);
    CVxOverwriteDlg prompt(nullptr);
    prompt.SetTexts(caption, message);
    prompt.SetMode(aviFlag ? 2 : 1);
    BringToFront();
    return static_cast<int>(prompt.DoModal()) & KeldraOverwriteAnswerMask;
}

int CKeldraWizardPrpSht::ConfirmFullInterleave()
{
    RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
    if (!settings->GetWarnFullInterleave())
        return IKeldraInterleaveOptionsCoordinator::Start;
    BOOL checked = FALSE;
    if (KeldraGetApp()->MessageBoxWithCheck(KeldraWizardText(WizardTextFullInterleave), &checked, TRUE, this) !=
        KeldraCheckedMessageYes)
        return IKeldraInterleaveOptionsCoordinator::Decline;
    settings->SetWarnFullInterleave(!checked);
    return IKeldraInterleaveOptionsCoordinator::Start;
}

int CKeldraWizardPrpSht::ConfirmRoundSourceBounds()
{
    RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
    if (!settings->GetWarnRoundToFour())
        return IKeldraRoundSourceBoundsOptionsCoordinator::Round;
    // Owned by the wizard, so that the wizard cannot start, stop or end while the question is up.
    BOOL checked = FALSE;
    const int answer =
        KeldraGetApp()->MessageBoxWithCheck(KeldraWizardText(WizardTextRoundSourceBounds), &checked, TRUE, this);
    settings->SetWarnRoundToFour(!checked);
    return answer == KeldraCheckedMessageYes ? IKeldraRoundSourceBoundsOptionsCoordinator::Round
                                             : IKeldraRoundSourceBoundsOptionsCoordinator::Decline;
}

void CKeldraWizardPrpSht::OnCaptureStarted(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    KeldraHideForCaptureStart(*this, *KeldraRequireSettings(), KeldraSettleAfterHiding);
    m_returnPage = GetActivePage();
    SetActivePage(&m_capturingPage);
}

void CKeldraWizardPrpSht::OnCaptureProgress(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    if (!m_hWnd || !HasModel() || CaptureState() != CKeldraSourceModel::Capturing)
        return;
    CKeldraSourceModel* source = GetModel();
    const LONGLONG elapsed = source->GetCaptureDurationMs();
    CString frames;
    frames.Format(KeldraWizardText(WizardTextFrames), source->GetCapturedFrameCount());
    CString dropped;
    dropped.Format(KeldraWizardText(WizardTextFrames), source->GetDroppedFrameCount());
    m_capturingPage.ShowProgress(frames, dropped, elapsed >= 0 ? FormatDuration(static_cast<int>(elapsed)) : CString());
    BlinkTrayIcon(elapsed);
}

void CKeldraWizardPrpSht::OnCaptureStateChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    m_lastBlinkTime = 0;
    if (!HasModel())
        return;
    const int state = CaptureState();
    SetTrayStatus(KeldraStatusModeFor(state));
    const bool recording = state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused;
    if (m_hWnd)
        SetDlgItemText(ID_WIZFINISH, KeldraWizardText(recording ? WizardTextStopCapturing : WizardTextStartCapturing));
    m_capturingPage.ShowState(KeldraWizardStateName(state));
}

void CKeldraWizardPrpSht::OnCaptureError(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    try
    {
        ReturnToStartPage();
        // Unlike the main window's, the wizard's box adds nothing on a full disk.
        if (message)
            ShowKeldraCaptureError(static_cast<CKeldraCaptureErrorMessage*>(message)->GetErrorCode(), CString());
    }
    catch (...)
    {
        // The recording has ended either way.
    }
}

void CKeldraWizardPrpSht::OnCaptureCompleted(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    try
    {
        RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
        if (settings->GetBeepOnStartStop())
            ::MessageBeep(MB_OK);
        ReturnToStartPage();
        if (KeldraIsRecordingStoppedForEnd())
            return;
        if (!settings->GetShowCapturingReport() || !message || !HasModel())
        {
            if (settings->GetActivateAfterCapture())
                BringToFront();
            return;
        }
        if (!m_reportDlg)
            m_reportDlg.reset(new CKeldraCapturingReportDlg(*KeldraGetApp()));
        RunKeldraCapturingReport(*m_reportDlg, *static_cast<CKeldraCaptureCompletedMessage*>(message), *GetModel(),
                                 *this);
    }
    catch (...)
    {
        // The recording is complete and on disk; a report that cannot be shown is left out.
    }
}

void CKeldraWizardPrpSht::OnNotificationIgnored(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
}

void CKeldraWizardPrpSht::OnDrawingPadOpened(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    m_trayIcon.SetState(KeldraTrayDrawing);
}

void CKeldraWizardPrpSht::OnDrawingPadClosed(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    RefreshTrayIcon();
}

void CKeldraWizardPrpSht::OnHotkey(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    if (!message || !m_hWnd || !HasModel())
        return;
    try
    {
        HandleHotkey(static_cast<CKeldraHotkeyMessage*>(message)->GetHotKeyId());
    }
    catch (const CVxException& error)
    {
        ShowError(error.GetText(), WizardErrorUnknown);
    }
    catch (...)
    {
        ShowError(nullptr, WizardErrorUnknown);
    }
}

void CKeldraWizardPrpSht::HandleHotkey(int id)
{
    RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    KeldraGetApp()->GetDrawingOptionsModel(drawing);
    RunKeldraHotkey(*this, static_cast<CVxObserverDispatcher*>(this), id, *settings, *drawing, CaptureState(),
                    HasModel() ? GetModel() : nullptr);
}
