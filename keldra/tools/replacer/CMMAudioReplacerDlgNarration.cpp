// The replacer's playback and narration: the transport commands, Record, Pause and Stop with the
// order of the play and the capture control, and the merge that Stop runs.
#include "AudioReplacerTexts.h"
#include "CAudioReplacerState.h"
#include "CAudioRepRecordingState.h"
#include "CCmdUI.h"
#include "CMMAudioReplacerDlg.h"
#include "CMMConversionPromptDlg.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "KeldraReplacerResources.h"
#include "VexoraValues.h"
#include "VxHResult.h"

namespace {

const double kSkipSeconds = 5.0;

const char kBusyDeviceText[] =
    "Cannot start capture. A possible cause is the audio device is used in another application. If another "
    "application is using the audio device, please close it and try again.";

} // namespace

void CMMAudioReplacerDlg::OnTransport(UINT id)
{
    try
    {
        if (!m_control)
            throw CVxNotInitializedException("");
        RunTransport(id);
    }
    catch (const CVxHRFailedException& error)
    {
        ReplacerBox(error.GetText());
    }
    catch (const CVxException& error)
    {
        if (error.GetText()[0])
            ReplacerBox(error.GetText());
    }
}

void CMMAudioReplacerDlg::RunTransport(UINT id)
{
    switch (id)
    {
    case ID_MMAUDIOREPLACER_RECORD:
        // The accelerator reaches here without asking the update handler.
        if (!m_hasSoundDevice)
            break;
        // A paused narration is merged first; Record then starts a new one, also after Cancel at
        // the save question.
        Stop();
        AskToSave();
        m_videoWindow.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Record();
        break;
    case ID_MMAUDIOREPLACER_PLAY:
        Play();
        break;
    case ID_MMAUDIOREPLACER_PAUSE:
        Pause();
        break;
    case ID_MMAUDIOREPLACER_STOP:
        Stop();
        break;
    case ID_MMAUDIOREPLACER_GO_TO_START:
        GoToStart();
        break;
    case ID_MMAUDIOREPLACER_REWIND:
        Rewind();
        break;
    case ID_MMAUDIOREPLACER_FORWARD:
        Forward();
        break;
    case ID_MMAUDIOREPLACER_GO_TO_END:
        GoToEnd();
        break;
    case ID_MMAUDIOREPLACER_REPEAT:
        ToggleRepeat();
        break;
    default:
        break;
    }
}

void CMMAudioReplacerDlg::OnUpdateTransport(CCmdUI* pCmdUI)
{
    try
    {
        CAudioReplacerState& state = *m_state;
        switch (pCmdUI->m_nID)
        {
        case ID_MMAUDIOREPLACER_RECORD:
            pCmdUI->Enable(m_hasSoundDevice && state.CanRecord());
            break;
        case ID_MMAUDIOREPLACER_PLAY:
            pCmdUI->Enable(state.CanPlay());
            break;
        case ID_MMAUDIOREPLACER_PAUSE:
            pCmdUI->Enable(state.CanPause());
            break;
        case ID_MMAUDIOREPLACER_STOP:
            pCmdUI->Enable(state.CanStop());
            break;
        case ID_MMAUDIOREPLACER_GO_TO_START:
            pCmdUI->Enable(state.CanGoToStart());
            break;
        case ID_MMAUDIOREPLACER_REWIND:
            pCmdUI->Enable(state.CanRewind());
            break;
        case ID_MMAUDIOREPLACER_FORWARD:
            pCmdUI->Enable(state.CanForward());
            break;
        case ID_MMAUDIOREPLACER_GO_TO_END:
            pCmdUI->Enable(state.CanGoToEnd());
            break;
        case ID_MMAUDIOREPLACER_REPEAT:
        {
            const BOOL can = state.CanRepeat();
            pCmdUI->Enable(can);
            // Repeat is off wherever it cannot be chosen.
            if (!can)
                m_control->put_PlayOnce(VARIANT_TRUE);
            VARIANT_BOOL once = VARIANT_TRUE;
            m_control->get_PlayOnce(&once);
            pCmdUI->SetCheck(once == VARIANT_FALSE);
            break;
        }
        default:
            break;
        }
    }
    catch (const CVxHRFailedException& error)
    {
        pCmdUI->Enable(FALSE);
        ReplacerBox(error.GetText());
    }
}

void CMMAudioReplacerDlg::Play()
{
    if (m_state->CanPlay() && FAILED(m_control->Run()))
        ReplacerBox(AudioReplacerTexts().GetString(CannotPlayText));
}

void CMMAudioReplacerDlg::Record()
{
    const long captureState = GetCaptureState();
    if (captureState != VexoraCaptureCapturing && captureState != VexoraCapturePaused)
    {
        VxCheck(m_control->Stop());
        VxCheck(m_control->put_ReplacerSetting(VexoraReplacerNarrating));
        VxCheck(m_capture->put_TargetFile(CVxBstr(m_audioTempPath).Get()));
        if (FAILED(m_capture->Prepare(VexoraStartAudioOnly)))
        {
            ReplacerBox(kBusyDeviceText);
            return;
        }
        VxCheck(m_capture->Resume());
        VxCheck(m_control->Run());
        EnterState(m_recordingState.get());
        UpdateVolumeSlider();
        UpdateMuteButton();
        UpdateSeekSlider();
    }
    UpdateStateText();
    SetFocus();
    UpdateToolBar();
}

void CMMAudioReplacerDlg::Pause()
{
    if (!m_state->CanPause())
        return;
    long playState = 0;
    if (SUCCEEDED(m_control->get_State(&playState)) && playState == VexoraPlayRunning)
        m_control->Pause();
    if (GetCaptureState() == VexoraCaptureCapturing)
        m_capture->Pause();
    UpdateToolBar();
    UpdateStateText();
}

void CMMAudioReplacerDlg::Stop()
{
    if (!m_state->CanStop())
        return;
    VxCheck(m_control->Stop());
    const long captureState = GetCaptureState();
    if (captureState == VexoraCaptureCapturing || captureState == VexoraCapturePaused)
    {
        CloseAll();
        // Stopped once more: the narration file is complete before the merge reads it.
        VxCheck(m_capture->Stop());
        VxCheck(m_capture->AfterStop());
        if (RunMerge())
        {
            m_saved = FALSE;
            SetFileName(GetMergeTempPath(), TRUE);
        }
        else
        {
            AfxMessageBox("Unable to merge audio and video streams");
            m_saved = TRUE;
            Reopen(GetVideoPath());
        }
    }
    if (m_state == m_recordingState.get())
        EnterState(m_fileState.get());
    UpdateToolBar();
}

BOOL CMMAudioReplacerDlg::RunMerge()
{
    CMMConversionPromptDlg prompt(this);
    ConversionRequest request;
    request.video = GetVideoPath();
    request.audio = m_audioTempPath;
    request.owner = this;
    prompt.SetRequest(&request);
    prompt.SetTitle("Please wait...");
    return prompt.DoModal() == IDOK;
}

void CMMAudioReplacerDlg::GoToStart()
{
    VxCheck(m_control->GoToStart());
    UpdatePositionText();
}

void CMMAudioReplacerDlg::GoToEnd()
{
    VxCheck(m_control->GoToEnd());
    UpdatePositionText();
}

void CMMAudioReplacerDlg::Rewind()
{
    if (m_state->HasAudio())
    {
        double seconds = 0.0;
        VxCheck(m_control->get_Position(&seconds));
        VxCheck(m_control->put_Position(seconds - kSkipSeconds));
    }
    else
    {
        VxCheck(m_control->StepBack());
    }
    UpdatePositionText();
}

void CMMAudioReplacerDlg::Forward()
{
    if (m_state->HasAudio())
    {
        double seconds = 0.0;
        VxCheck(m_control->get_Position(&seconds));
        VxCheck(m_control->put_Position(seconds + kSkipSeconds));
    }
    else
    {
        VxCheck(m_control->StepForward());
    }
    UpdatePositionText();
}

void CMMAudioReplacerDlg::ToggleRepeat()
{
    VARIANT_BOOL once = VARIANT_FALSE;
    VxCheck(m_control->get_PlayOnce(&once));
    VxCheck(m_control->put_PlayOnce(once == VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE));
    UpdateToolBar();
}

LRESULT CMMAudioReplacerDlg::OnCaptureNotification(WPARAM code, LPARAM)
{
    // Only the progress notice matters: the recorded time pane counts.
    const WPARAM kProgress = 3;
    if (code == kProgress)
        UpdatePositionText();
    return 0;
}
