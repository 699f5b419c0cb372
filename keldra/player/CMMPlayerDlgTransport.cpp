// The player's transport: playback from code, the playback commands, their update rules and the
// seek slider.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "CVxHRFailedException.h"
#include "VxHResult.h"
#include "PlayerMessageBox.h"
#include "PlayerResources.h"
#include "PlayerTexts.h"
#include "VxErrorTexts.h"
#include "VexoraValues.h"

namespace {

// What a disc answers to an operation it forbids now.
const HRESULT kDvdOperationInhibited = static_cast<HRESULT>(0x80040276);
const HRESULT kDvdInvalidDomain = static_cast<HRESULT>(0x80040277);

const double kSkipSeconds = 5.0;

} // namespace

void CMMPlayerDlg::ReportFailure(HRESULT hr, const CString& text)
{
    // These two disc answers only beep, and the text is dropped. Every other failure is shown in a
    // message box.
    if (hr == kDvdOperationInhibited || hr == kDvdInvalidDomain)
        ::MessageBeep(0xFFFFFFFF);
    else
        PlayerMessageBox(m_hWnd, text);
}

// Play, Stop and Pause are for callers in code: a request the state does not allow is ignored, and
// a failure throws to the caller instead of being shown.
void CMMPlayerDlg::Play()
{
    if (m_state->CanPlay())
        VxCheck(m_control->Run());
}

void CMMPlayerDlg::Stop()
{
    if (m_state->CanStop())
        VxCheck(m_control->Stop());
}

void CMMPlayerDlg::Pause()
{
    if (m_state->CanPause())
        VxCheck(m_control->Pause());
}

void CMMPlayerDlg::OnTransport(UINT id)
{
    try
    {
        RunTransport(id);
    }
    catch (const CVxHRFailedException& error)
    {
        ReportFailure(error.GetHResult(), error.GetText());
    }
}

// Failures take two ways out. Play, pause and stop report their own with a fitting text, while the
// other commands throw and OnTransport reports the error's text. Anything that calls this directly
// has to catch CVxHRFailedException.
void CMMPlayerDlg::RunTransport(UINT id)
{
    HRESULT hr = S_OK;
    switch (id)
    {
    case ID_MMPLAYER_PLAY:
        hr = m_control->Run();
        if (FAILED(hr))
            ReportFailure(hr, Text(PlayerTextCannotPlay));
        break;
    case ID_MMPLAYER_PAUSE:
    {
        long state = 0;
        VxCheck(m_control->get_State(&state));
        // Pause is a toggle: a running medium is paused, and any other state, stopped included, is
        // run.
        hr = state == VexoraPlayRunning ? m_control->Pause() : m_control->Run();
        if (FAILED(hr))
            ReportFailure(hr, Text(PlayerTextCannotPause));
        break;
    }
    case ID_MMPLAYER_STOP:
        hr = m_control->Stop();
        if (FAILED(hr))
            ReportFailure(hr, Text(PlayerTextCannotStop));
        break;
    case ID_MMPLAYER_GO_TO_START:
        m_state->GoToStart();
        break;
    case ID_MMPLAYER_REWIND:
        StepOrSkip(FALSE);
        break;
    case ID_MMPLAYER_FORWARD:
        StepOrSkip(TRUE);
        break;
    case ID_MMPLAYER_GO_TO_END:
        m_state->GoToEnd();
        break;
    case ID_MMPLAYER_REPEAT:
        ToggleRepeat();
        break;
    default: // the selection marks have no action of their own
        break;
    }
}

// Paused video moves one frame; anything else moves five seconds (the control clamps).
void CMMPlayerDlg::StepOrSkip(BOOL forward)
{
    long state = 0;
    VxCheck(m_control->get_State(&state));
    // Single frames need both a paused state and a video; paused sound alone takes the five second
    // skip.
    if (state == VexoraPlayPaused && m_state->HasVideo())
    {
        VxCheck(forward ? m_control->StepForward() : m_control->StepBack());
    }
    else
    {
        double seconds = 0.0;
        VxCheck(m_control->get_Position(&seconds));
        // The target is not checked here: going back from 3 seconds asks for -2, and the control's
        // clamping has to deal with it.
        VxCheck(m_control->put_Position(forward ? seconds + kSkipSeconds : seconds - kSkipSeconds));
    }
    UpdatePositionText();
}

void CMMPlayerDlg::ToggleRepeat()
{
    VARIANT_BOOL once = VARIANT_FALSE;
    VxCheck(m_control->get_PlayOnce(&once));
    // Any value other than VARIANT_FALSE counts as play once, and the new value is one of the two
    // proper constants.
    const VARIANT_BOOL newOnce = once != VARIANT_FALSE ? VARIANT_FALSE : VARIANT_TRUE;
    VxCheck(m_control->put_PlayOnce(newOnce));
    // Repeat is the opposite of play once, so the button is pressed when play once is off.
    // TB_SETSTATE replaces the whole state, and without TBSTATE_ENABLED the button would be
    // disabled by the toggle.
    const LPARAM pressed = newOnce == VARIANT_FALSE ? (TBSTATE_CHECKED | TBSTATE_ENABLED) : TBSTATE_ENABLED;
    m_toolBar.SendMessage(TB_SETSTATE, ID_MMPLAYER_REPEAT, pressed);
}

void CMMPlayerDlg::OnUpdateTransport(CCmdUI* pCmdUI)
{
    // A menu handle tells a menu item from the tool bar button with the same id.
    const BOOL menuItem = pCmdUI->GetMenuHandle() != nullptr;
    try
    {
        switch (pCmdUI->m_nID)
        {
        case ID_MMPLAYER_PLAY:
            pCmdUI->Enable(m_state->CanPlay());
            break;
        case ID_MMPLAYER_PAUSE:
            pCmdUI->Enable(m_state->CanPause());
            break;
        case ID_MMPLAYER_STOP:
            pCmdUI->Enable(m_state->CanStop());
            break;
        case ID_MMPLAYER_GO_TO_START:
            // On a disc the button depends on there being a previous chapter, and the menu item
            // stays disabled. Go To End below follows the same pattern with the next chapter.
            pCmdUI->Enable(m_state->IsDVD() ? !menuItem && m_state->CanPreviousChapter() : m_state->CanGoToStart());
            break;
        case ID_MMPLAYER_REWIND:
            pCmdUI->Enable(m_state->CanRewind());
            break;
        case ID_MMPLAYER_FORWARD:
            pCmdUI->Enable(m_state->CanForward());
            break;
        case ID_MMPLAYER_GO_TO_END:
            pCmdUI->Enable(m_state->IsDVD() ? !menuItem && m_state->CanNextChapter() : m_state->CanGoToEnd());
            break;
        case ID_MMPLAYER_REPEAT:
        {
            const BOOL file = m_state->IsFile();
            pCmdUI->Enable(file);
            // Starts as play once, so a source that is not a file is never asked for the setting
            // and shows no check.
            VARIANT_BOOL once = VARIANT_TRUE;
            if (file)
                VxCheck(m_control->get_PlayOnce(&once));
            pCmdUI->SetCheck(file && once == VARIANT_FALSE);
            break;
        }
        default:
            pCmdUI->Enable(m_state->CanControl());
            break;
        }
    }
    catch (const CVxHRFailedException&)
    {
        // A failure only disables the item. Update handlers run again and again, and a message box
        // here would keep coming back.
        pCmdUI->Enable(FALSE);
    }
}

void CMMPlayerDlg::OnHScroll(UINT, UINT, HWND scrollBar)
{
    if (scrollBar == m_seekSlider.m_hWnd)
        OnSeekScroll();
    else if (scrollBar == m_volumeSlider.m_hWnd || scrollBar == m_balanceSlider.m_hWnd)
        OnSoundScroll(scrollBar);
}

void CMMPlayerDlg::OnSeekScroll()
{
    // The slider's own position is passed unscaled, so its range has to match the units of the
    // control's relative position.
    const HRESULT hr = m_control->put_RelativePosition(m_seekSlider.GetPos());
    if (FAILED(hr))
    {
        // After a refused seek the thumb goes back to where the control says it is, or to 0 if
        // that cannot be read either.
        long position = 0;
        if (FAILED(m_control->get_RelativePosition(&position)))
            position = 0;
        m_seekSlider.SetPos(position);
    }
    UpdatePositionText();
    // Reported last, once the slider and the position text have been updated again.
    if (FAILED(hr))
        ReportFailure(hr, GetHResultText(hr));
}
