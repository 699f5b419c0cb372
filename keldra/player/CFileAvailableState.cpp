/*
 * Answers which player commands are available while a file is open, by asking the play control
 * afresh on each call; no answer is kept here. Most questions go to the PlayControl helper
 * functions, and several answers are built from others, so a change to IsBusy also reaches
 * seeking, selecting, rate and control. Only the two GoTo methods act on the player, and they
 * refresh the dialog's position text.
 */
#include "CFileAvailableState.h"

#include "CMMPlayerDlg.h"
#include "PlayControlQueries.h"
#include "VxHResult.h"
#include "VexoraValues.h"

// Either stream kind is enough. Volume, mute and balance all rest on this answer, whereas HasAudio
// asks for the audio stream alone.
BOOL CFileAvailableState::HasSound()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayAudioStream | VexoraPlayOtherStream);
}

BOOL CFileAvailableState::CanSeek()
{
    return !IsBusy() && HasSeekCapability(VexoraSeekBoth);
}

BOOL CFileAvailableState::CanSelect()
{
    return !IsBusy() && HasSeekCapability(VexoraSeekBoth);
}

BOOL CFileAvailableState::CanSetVolume()
{
    return HasSound();
}

BOOL CFileAvailableState::CanMute()
{
    return HasSound();
}

BOOL CFileAvailableState::CanZoom()
{
    return HasVideo();
}

BOOL CFileAvailableState::IsRateSupported(double rate)
{
    // A busy control is refused before it is asked about the rate. After that, a failed call goes
    // to VxCheck instead of counting as unsupported.
    if (IsBusy())
        return FALSE;
    VARIANT_BOOL supported = VARIANT_FALSE;
    VxCheck(m_control->IsRateSupported(rate, &supported));
    return supported != VARIANT_FALSE;
}

BOOL CFileAvailableState::CanSetBalance()
{
    return HasSound();
}

BOOL CFileAvailableState::CanPlay()
{
    return PlayControlCanPlay(m_control.Get());
}

BOOL CFileAvailableState::CanStop()
{
    return PlayControlCanStop(m_control.Get());
}

BOOL CFileAvailableState::IsBusy()
{
    return PlayControlIsBusy(m_control.Get());
}

BOOL CFileAvailableState::HasSeekCapability(int)
{
    // Never an error: a control that cannot tell has no capability.
    VARIANT_BOOL has = VARIANT_FALSE;
    // Both the call and its answer must be positive, so a failure ends as FALSE without reaching
    // VxCheck.
    return SUCCEEDED(m_control->HasSeekCapability(VexoraSeekBoth, &has)) && has != VARIANT_FALSE;
}

BOOL CFileAvailableState::CanPause()
{
    return PlayControlCanPause(m_control.Get());
}

BOOL CFileAvailableState::CanForward()
{
    return PlayControlCanForward(m_control.Get());
}

BOOL CFileAvailableState::CanRewind()
{
    return PlayControlCanRewind(m_control.Get());
}

BOOL CFileAvailableState::CanGoToStart()
{
    return PlayControlCanGoToStart(m_control.Get());
}

BOOL CFileAvailableState::CanGoToEnd()
{
    return PlayControlCanGoToEnd(m_control.Get());
}

BOOL CFileAvailableState::CanControl()
{
    // State 0 gives FALSE at once, and IsBusy is then not asked.
    return PlayControlState(m_control.Get()) != 0 && !IsBusy();
}

BOOL CFileAvailableState::HasAudio()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayAudioStream);
}

BOOL CFileAvailableState::HasVideo()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayVideoStream);
}

BOOL CFileAvailableState::HasCaptions()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayCaptionStream);
}

BOOL CFileAvailableState::HasStreamBit3()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayOtherStream);
}

BOOL CFileAvailableState::IsDVSource()
{
    VARIANT_BOOL dv = VARIANT_FALSE;
    VxCheck(m_control->get_IsDVSource(&dv));
    return dv != VARIANT_FALSE;
}

void CFileAvailableState::GoToStart()
{
    // The control moves first, so that the text shows the new position; if VxCheck throws, the
    // text is left alone.
    VxCheck(m_control->GoToStart());
    m_dialog->UpdatePositionText();
}

void CFileAvailableState::GoToEnd()
{
    VxCheck(m_control->GoToEnd());
    m_dialog->UpdatePositionText();
}
