#include "CFileAvailableState.h"

#include "CMMPlayerDlg.h"
#include "VxHResult.h"
#include "VexoraValues.h"

long CFileAvailableState::PlayState()
{
    long state = 0;
    VxCheck(m_control->get_State(&state));
    return state;
}

long CFileAvailableState::RenderedStreams()
{
    long mask = 0;
    VxCheck(m_control->get_RenderedStreams(&mask));
    return mask;
}

BOOL CFileAvailableState::Capability(long flags)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_control->HasSeekCapability(flags, &has));
    return has != VARIANT_FALSE;
}

BOOL CFileAvailableState::HasSound()
{
    return (RenderedStreams() & (VexoraPlayAudioStream | VexoraPlayOtherStream)) != 0;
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
    const long state = PlayState();
    return (state == VexoraPlayStopped || state == VexoraPlayPaused) && !IsBusy();
}

BOOL CFileAvailableState::CanStop()
{
    const long state = PlayState();
    return (state == VexoraPlayPaused || state == VexoraPlayRunning) && !IsBusy();
}

BOOL CFileAvailableState::IsBusy()
{
    const long streams = RenderedStreams();
    if ((streams & VexoraPlayVideoStream) == 0 || (streams & VexoraPlayAudioStream) != 0)
        return FALSE;
    long busy = 0;
    m_control->get_BusyValue(&busy);
    return busy == 1;
}

BOOL CFileAvailableState::HasSeekCapability(int)
{
    // Never an error: a control that cannot tell has no capability.
    VARIANT_BOOL has = VARIANT_FALSE;
    return SUCCEEDED(m_control->HasSeekCapability(VexoraSeekBoth, &has)) && has != VARIANT_FALSE;
}

BOOL CFileAvailableState::CanPause()
{
    return PlayState() == 3 && !IsBusy();
}

BOOL CFileAvailableState::CanForward()
{
    if (!HasVideo())
        return Capability(VexoraSeekAbsolute);
    return Capability(VexoraStepForward) && !IsBusy();
}

BOOL CFileAvailableState::CanRewind()
{
    if (!HasVideo())
        return Capability(VexoraSeekRelative);
    return Capability(VexoraStepBackward) && !IsBusy();
}

BOOL CFileAvailableState::CanGoToStart()
{
    return Capability(VexoraSeekRelative) && !IsBusy();
}

BOOL CFileAvailableState::CanGoToEnd()
{
    return Capability(VexoraSeekAbsolute) && !IsBusy();
}

BOOL CFileAvailableState::CanControl()
{
    return PlayState() != 0 && !IsBusy();
}

BOOL CFileAvailableState::HasAudio()
{
    return (RenderedStreams() & VexoraPlayAudioStream) != 0;
}

BOOL CFileAvailableState::HasVideo()
{
    return (RenderedStreams() & VexoraPlayVideoStream) != 0;
}

BOOL CFileAvailableState::HasCaptions()
{
    return (RenderedStreams() & VexoraPlayCaptionStream) != 0;
}

BOOL CFileAvailableState::HasStreamBit3()
{
    return (RenderedStreams() & VexoraPlayOtherStream) != 0;
}

BOOL CFileAvailableState::IsDVSource()
{
    VARIANT_BOOL dv = VARIANT_FALSE;
    VxCheck(m_control->get_IsDVSource(&dv));
    return dv != VARIANT_FALSE;
}

void CFileAvailableState::GoToStart()
{
    VxCheck(m_control->GoToStart());
    m_dialog->UpdatePositionText();
}

void CFileAvailableState::GoToEnd()
{
    VxCheck(m_control->GoToEnd());
    m_dialog->UpdatePositionText();
}
