// The source model's capture: its state and counts, prepare, start, stop, pause and one frame,
// the rounded capture area and the capture control's notifications.
#include "CKeldraSourceModel.h"

#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraNotificationTargetWnd.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraStateDepository.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "KeldraCaptureRules.h"
#include "KeldraMessageIds.h"
#include "VxHResult.h"

namespace {
// The capture control's stop notice for a failed capture.
const int kCaptureSucceeded = 1;
} // namespace

int CKeldraSourceModel::GetCaptureState() const
{
    // NotReady is only a starting value: a failed call makes VxCheck throw, so a caller sees
    // either the control's own state or an exception.
    long state = NotReady;
    VxCheck(m_control->get_State(&state));
    return state;
}

int CKeldraSourceModel::GetCapturedFrameCount() const
{
    long frames = 0;
    VxCheck(m_control->get_CapturedFrames(&frames));
    return frames;
}

int CKeldraSourceModel::GetDroppedFrameCount() const
{
    long frames = 0;
    VxCheck(m_control->get_DroppedFrames(&frames));
    return frames;
}

LONGLONG CKeldraSourceModel::GetCaptureDurationMs() const
{
    double seconds = 0.0;
    VxCheck(m_control->get_Duration(&seconds));
    // The control reports seconds; the product is cut, not rounded, to whole milliseconds, so
    // 2.7509 s gives 2750. LONGLONG keeps captures of more than about 24 days from overflowing.
    return static_cast<LONGLONG>(seconds * 1000.0);
}

int CKeldraSourceModel::GetCaptureRate() const
{
    // Frame count and duration come from two separate calls to the control, so during a running
    // capture they can belong to slightly different moments.
    return KeldraCaptureRate(GetCapturedFrameCount(), GetCaptureDurationMs());
}

int CKeldraSourceModel::GetCaptureResult() const
{
    long result = 0;
    VxCheck(m_control->get_CaptureResult(&result));
    return result;
}

BOOL CKeldraSourceModel::CanCaptureInMode(int mode) const
{
    VARIANT_BOOL can = VARIANT_FALSE;
    VxCheck(m_control->CanCaptureInMode(mode, &can));
    return can != VARIANT_FALSE;
}

void CKeldraSourceModel::SetFrameDelay(double seconds)
{
    // Observers hear of the new delay only if the control took it; a failure throws before the
    // broadcast, unlike the persisted setters, which broadcast in either case.
    VxCheck(m_control->put_FrameDelay(seconds));
    NotifySourceSettingsChanged();
}

// Puts the control into the preparing state that StartCapture demands. A mode the control refuses
// is thrown inside the try block on purpose of the flow: it takes the same path as a failed
// Prepare, through StopCapture, which also gives back a capture area that RoundCaptureArea had
// changed.
void CKeldraSourceModel::PrepareCapture(int mode)
{
    try
    {
        if (!CanCaptureInMode(mode))
        {
            throw CVxException("");
        }
        VxCheck(m_control->Prepare(mode));
        NotifyCaptureStateChanged();
    }
    catch (...)
    {
        // StopCapture swallows a first CVxException itself, but if its second cleanup throws, that
        // exception leaves from here and replaces the one being handled.
        StopCapture();
        throw;
    }
}

// Must follow a successful PrepareCapture with the control still in Preparing. Any failure,
// including a wrong state, stops the capture, cleans up and reaches the caller as the exception
// that caused it.
void CKeldraSourceModel::StartCapture(int mode)
{
    try
    {
        if (GetCaptureState() != Preparing)
        {
            throw CVxException("");
        }
        // This goes out before the control is started, so observers can get ready in time; they
        // may therefore hear of a start that then fails, followed by the state broadcast from
        // StopCapture.
        NotifyCaptureStarted();
        VxCheck(m_control->Start(mode));
        NotifyCaptureStateChanged();
        if (KeldraIsManualStartMode(mode))
        {
            // In a manual start mode the first frame is requested right away. CaptureNextFrame
            // swallows a CVxException from the control, so a failed first frame does not undo the
            // start.
            CaptureNextFrame();
        }
    }
    catch (...)
    {
        StopCapture();
        throw;
    }
}

void CKeldraSourceModel::StopCapture()
{
    try
    {
        VxCheck(m_control->Stop());
        // Cleanup comes before the state broadcast, so observers that react to it find the preview
        // restarted and the capture area restored.
        AfterCaptureStopped();
        NotifyCaptureStateChanged();
    }
    catch (const CVxException&)
    {
        // A failed stop still cleans up and tells the observers; only that second run may throw.
        AfterCaptureStopped();
        NotifyCaptureStateChanged();
    }
}

// Shared frame for the short control calls. Only CVxException is swallowed; any other exception
// passes through and skips the broadcast.
template <class Operation>
void CKeldraSourceModel::RunThenNotifyState(Operation operation)
{
    try
    {
        operation();
    }
    catch (const CVxException&)
    {
        // Pause, resume and one frame fail quietly: the state broadcast tells what happened.
    }
    NotifyCaptureStateChanged();
}

void CKeldraSourceModel::PauseCapture()
{
    RunThenNotifyState([&] { VxCheck(m_control->Pause()); });
}

void CKeldraSourceModel::ResumeCapture()
{
    RunThenNotifyState([&] { VxCheck(m_control->Resume()); });
}

void CKeldraSourceModel::CaptureNextFrame()
{
    RunThenNotifyState([&] {
        // A frame is requested only in the Capturing state. In any other state, such as Paused,
        // the control is left alone, yet the state broadcast still follows.
        if (GetCaptureState() == Capturing)
        {
            VxCheck(m_control->CaptureOneFrame());
        }
    });
}

void CKeldraSourceModel::AfterCaptureStopped()
{
    // Read before AfterStop so that the restart decision rests on the preview as it was when the
    // cleanup began, whatever AfterStop does to it.
    const BOOL previewOn = m_previewModel->IsPreviewOn();
    VxCheck(m_control->AfterStop());
    if (previewOn)
    {
        m_previewModel->RestartPreview();
    }
    // Comes last: if an earlier step throws, m_captureAreaSaved stays set and the next cleanup run
    // can still restore the area.
    RestoreCaptureArea();
}

BOOL CKeldraSourceModel::IsCaptureAreaRounded() const
{
    return KeldraIsAreaRounded(m_screenCaptureModel->GetCaptureWidth(), m_screenCaptureModel->GetCaptureHeight());
}

// Expects a screen capture model to exist, as do the other capture area methods. If both sides
// already have their rounded values nothing is saved or changed, and the later restore has nothing
// to do.
void CKeldraSourceModel::RoundCaptureArea()
{
    const int width = m_screenCaptureModel->GetCaptureWidth();
    const int height = m_screenCaptureModel->GetCaptureHeight();
    const int roundedWidth = KeldraRoundedSide(width);
    const int roundedHeight = KeldraRoundedSide(height);
    if (roundedWidth == width && roundedHeight == height)
    {
        return;
    }
    // The state must be saved before SetCaptureAreaSize, which switches the region on and
    // overwrites it; saved afterwards, the restore would bring back the rounded area.
    m_screenCaptureModel->GetStateDepository()->SaveState();
    SetCaptureAreaSize(roundedWidth, roundedHeight);
    m_captureAreaSaved = TRUE;
}

void CKeldraSourceModel::SetCaptureAreaSize(int width, int height)
{
    m_screenCaptureModel->SetEnableRegion(TRUE);
    const int left = m_screenCaptureModel->GetRegionLeft();
    const int top = m_screenCaptureModel->GetRegionTop();
    // The top left corner stays and only the size changes: a corner at 100, 50 with a size of 640
    // by 480 gives the rectangle 100, 50, 740, 530.
    RECT region = {left, top, left + width, top + height};
    m_screenCaptureModel->SetRegion(region);
}

void CKeldraSourceModel::RestoreCaptureArea()
{
    if (!m_captureAreaSaved)
    {
        return;
    }
    // Cleared before the restore, so a second cleanup run, such as the one in StopCapture after a
    // failure, does not restore the same saved state twice.
    m_captureAreaSaved = FALSE;
    m_screenCaptureModel->GetStateDepository()->RestoreState();
}

void CKeldraSourceModel::PostDelayedStop()
{
    CKeldraNotificationTargetWnd* pWnd = m_pNotificationWnd;
    // Without a notification window the request is dropped silently and the capture goes on.
    if (pWnd != NULL)
    {
        pWnd->PostDelayedAction();
    }
}

// A notification from the control sends two messages, while the model's own actions, such as
// PauseCapture, send only the state change. Observers can use the second one to tell them apart.
void CKeldraSourceModel::OnCaptureStateNotify(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    NotifyCaptureStateChanged();
    NotifyCaptureStateNotified();
}

void CKeldraSourceModel::OnCaptureCompleted(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    CKeldraCaptureCompletedMessage completed(CaptureCompletedMessageId);
    // Counts, rate, result and duration are all read before AfterCaptureStopped calls AfterStop on
    // the control, so the message describes the capture that has just ended.
    completed.SetFrames(GetCapturedFrameCount());
    completed.SetDroppedFrames(GetDroppedFrameCount());
    completed.SetFrameRate(GetCaptureRate());
    const int result = GetCaptureResult();
    completed.SetDurationMs(static_cast<int>(GetCaptureDurationMs()));
    if (result != kCaptureSucceeded)
    {
        // The control ended without a usable file: handled as a failed capture.
        CKeldraCaptureErrorMessage error(CaptureErrorNotifyId, E_FAIL);
        // OnCaptureError does the whole cleanup and its own broadcasts, so this path must return
        // at once; otherwise the area and preview would be handled twice and a completed message
        // would follow the error.
        OnCaptureError(nullptr, &error);
        return;
    }
    CVxBstr file;
    m_control->get_TargetFile(file.Receive());
    completed.SetFile(file.ToString());
    completed.SetSucceeded(TRUE);
    AfterCaptureStopped();
    NotifyCaptureStateChanged();
    // Sent after cleanup and state change, so an observer of the completed message may already
    // start something new with the preview and capture area back in place.
    Broadcast(&completed);
    NotifyTargetFileChanged(completed.GetFile());
}

// Also called directly by OnCaptureCompleted. The message must be a CKeldraCaptureErrorMessage, as
// the cast is not checked; with a null message only the cleanup and the last two broadcasts
// happen.
void CKeldraSourceModel::OnCaptureError(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    if (message != nullptr)
    {
        // The control's notification is not passed on itself: its error code is copied into a new
        // message with the identifier meant for the model's observers.
        CKeldraCaptureErrorMessage error(CaptureErrorMessageId,
                                         static_cast<CKeldraCaptureErrorMessage*>(message)->GetErrorCode());
        Broadcast(&error);
    }
    AfterCaptureStopped();
    NotifyCaptureStateChanged();
    NotifyTargetFileChanged(CString());
}

void CKeldraSourceModel::OnCaptureProgressNotify(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    NotifyCaptureProgress();
}

void CKeldraSourceModel::OnDelayedAction(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    StopCapture();
}

const VXOBSERVERMAPENTRY* CKeldraSourceModel::GetObserverMap() const
{
    // One table serves all instances, and being static it outlives the call that returns its
    // address. New entries belong before VX_OBSERVER_MAP_END, which closes the table.
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(CaptureStateNotifyId, CKeldraSourceModel, OnCaptureStateNotify),
        VX_OBSERVER_ENTRY(CaptureCompletedNotifyId, CKeldraSourceModel, OnCaptureCompleted),
        VX_OBSERVER_ENTRY(CaptureErrorNotifyId, CKeldraSourceModel, OnCaptureError),
        VX_OBSERVER_ENTRY(CaptureProgressNotifyId, CKeldraSourceModel, OnCaptureProgressNotify),
        VX_OBSERVER_ENTRY(DelayedActionNotifyId, CKeldraSourceModel, OnDelayedAction),
        VX_OBSERVER_MAP_END};
    return map;
}
