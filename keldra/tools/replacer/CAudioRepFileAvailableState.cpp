#include "CAudioRepFileAvailableState.h"

#include "VxHResult.h"

namespace {

// The play control's states, seek capabilities, property dialog kinds and rendered streams.
const long kStopped = 1;
const long kPaused = 2;
const long kRunning = 3;
const long kSeekAbsolute = 1;
const long kSeekRelative = 2;
const long kStepForward = 4;
const long kStepBackward = 8;
const long kVideoDecompressor = 5;
const long kAudioDecompressor = 6;
const long kAudioStream = 0x1;
const long kVideoStream = 0x2;
const long kCaptionStream = 0x4;
const long kBusy = 1;
const long kMiddlePosition = 5000;

} // namespace

long CAudioRepFileAvailableState::PlayState()
{
    long state = 0;
    VxCheck(m_control->get_State(&state));
    return state;
}

BOOL CAudioRepFileAvailableState::HasSeekCapability(long flag)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_control->HasSeekCapability(flag, &has));
    return has != VARIANT_FALSE;
}

BOOL CAudioRepFileAvailableState::HasPropertyDialog(long kind)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_control->HasPropertyDialog(kind, &has));
    return has != VARIANT_FALSE;
}

long CAudioRepFileAvailableState::RenderedStreams()
{
    long mask = 0;
    VxCheck(m_control->get_RenderedStreams(&mask));
    return mask;
}

BOOL CAudioRepFileAvailableState::CanSeek()
{
    return !IsBusy() && CanSetPosition();
}

BOOL CAudioRepFileAvailableState::CanSetVolume()
{
    return HasAudio();
}

BOOL CAudioRepFileAvailableState::CanMute()
{
    return HasAudio();
}

BOOL CAudioRepFileAvailableState::CanZoom()
{
    return HasVideo();
}

BOOL CAudioRepFileAvailableState::CanRecord()
{
    return TRUE;
}

BOOL CAudioRepFileAvailableState::CanPlay()
{
    if (IsBusy())
        return FALSE;
    const long state = PlayState();
    return state == kStopped || state == kPaused;
}

BOOL CAudioRepFileAvailableState::CanStop()
{
    if (IsBusy())
        return FALSE;
    const long state = PlayState();
    return state == kRunning || state == kPaused;
}

BOOL CAudioRepFileAvailableState::CanPause()
{
    return !IsBusy() && PlayState() == kRunning;
}

BOOL CAudioRepFileAvailableState::CanForward()
{
    if (HasVideo())
        return HasSeekCapability(kStepForward) && !IsBusy();
    return HasSeekCapability(kSeekAbsolute);
}

BOOL CAudioRepFileAvailableState::CanRewind()
{
    if (HasVideo())
        return HasSeekCapability(kStepBackward) && !IsBusy();
    return HasSeekCapability(kSeekRelative);
}

BOOL CAudioRepFileAvailableState::CanGoToStart()
{
    return HasSeekCapability(kSeekRelative) && !IsBusy();
}

BOOL CAudioRepFileAvailableState::CanGoToEnd()
{
    return HasSeekCapability(kSeekAbsolute) && !IsBusy();
}

BOOL CAudioRepFileAvailableState::CanRepeat()
{
    return TRUE;
}

BOOL CAudioRepFileAvailableState::CanOpen()
{
    return TRUE;
}

BOOL CAudioRepFileAvailableState::CanSave()
{
    return !m_owner->IsSaved();
}

BOOL CAudioRepFileAvailableState::CanClose()
{
    return TRUE;
}

BOOL CAudioRepFileAvailableState::HasAudioDecompressorProperties()
{
    return HasPropertyDialog(kAudioDecompressor);
}

BOOL CAudioRepFileAvailableState::HasVideoDecompressorProperties()
{
    return HasPropertyDialog(kVideoDecompressor);
}

BOOL CAudioRepFileAvailableState::CanToggleFullView()
{
    return HasVideo();
}

BOOL CAudioRepFileAvailableState::IsBusy()
{
    if (!HasVideo() || HasAudio())
        return FALSE;
    long busy = 0;
    return SUCCEEDED(m_control->get_BusyValue(&busy)) && busy == kBusy;
}

BOOL CAudioRepFileAvailableState::CanSetPosition()
{
    long old = 0;
    if (FAILED(m_control->get_RelativePosition(&old)) || FAILED(m_control->put_RelativePosition(kMiddlePosition)))
        return FALSE;
    m_control->put_RelativePosition(old);
    return TRUE;
}

BOOL CAudioRepFileAvailableState::HasAudio()
{
    return (RenderedStreams() & kAudioStream) != 0;
}

BOOL CAudioRepFileAvailableState::HasVideo()
{
    return (RenderedStreams() & kVideoStream) != 0;
}

BOOL CAudioRepFileAvailableState::HasCaptions()
{
    return (RenderedStreams() & kCaptionStream) != 0;
}
