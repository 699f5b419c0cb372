#include "CFileAvailableState.h"

#include "CMMPlayerDlg.h"
#include "VxHResult.h"

namespace {

const long kAudioStream = 0x1;
const long kVideoStream = 0x2;
const long kCaptionStream = 0x4;
const long kOtherStream = 0x8;

const long kSeekForward = 1;
const long kSeekBackward = 2;
const long kSeekBoth = 3;
const long kStepForward = 4;
const long kStepBackward = 8;

} // namespace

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
    return (RenderedStreams() & (kAudioStream | kOtherStream)) != 0;
}

BOOL CFileAvailableState::CanSeek()
{
    return !IsBusy() && HasSeekCapability(kSeekBoth);
}

BOOL CFileAvailableState::CanSelect()
{
    return !IsBusy() && HasSeekCapability(kSeekBoth);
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
    return (state == 1 || state == 2) && !IsBusy();
}

BOOL CFileAvailableState::CanStop()
{
    const long state = PlayState();
    return (state == 2 || state == 3) && !IsBusy();
}

BOOL CFileAvailableState::IsBusy()
{
    const long streams = RenderedStreams();
    if ((streams & kVideoStream) == 0 || (streams & kAudioStream) != 0)
        return FALSE;
    long busy = 0;
    m_control->get_BusyValue(&busy);
    return busy == 1;
}

BOOL CFileAvailableState::HasSeekCapability(int)
{
    // Never an error: a control that cannot tell has no capability.
    VARIANT_BOOL has = VARIANT_FALSE;
    return SUCCEEDED(m_control->HasSeekCapability(kSeekBoth, &has)) && has != VARIANT_FALSE;
}

BOOL CFileAvailableState::CanPause()
{
    return PlayState() == 3 && !IsBusy();
}

BOOL CFileAvailableState::CanForward()
{
    if (!HasVideo())
        return Capability(kSeekForward);
    return Capability(kStepForward) && !IsBusy();
}

BOOL CFileAvailableState::CanRewind()
{
    if (!HasVideo())
        return Capability(kSeekBackward);
    return Capability(kStepBackward) && !IsBusy();
}

BOOL CFileAvailableState::CanGoToStart()
{
    return Capability(kSeekBackward) && !IsBusy();
}

BOOL CFileAvailableState::CanGoToEnd()
{
    return Capability(kSeekForward) && !IsBusy();
}

BOOL CFileAvailableState::CanControl()
{
    return PlayState() != 0 && !IsBusy();
}

BOOL CFileAvailableState::HasAudio()
{
    return (RenderedStreams() & kAudioStream) != 0;
}

BOOL CFileAvailableState::HasVideo()
{
    return (RenderedStreams() & kVideoStream) != 0;
}

BOOL CFileAvailableState::HasCaptions()
{
    return (RenderedStreams() & kCaptionStream) != 0;
}

BOOL CFileAvailableState::HasStreamBit3()
{
    return (RenderedStreams() & kOtherStream) != 0;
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
