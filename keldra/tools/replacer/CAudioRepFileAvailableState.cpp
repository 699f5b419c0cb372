#include "CAudioRepFileAvailableState.h"

#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

const long kBusy = 1;
const long kMiddlePosition = VexoraRelativeEnd / 2;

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
    return state == VexoraPlayStopped || state == VexoraPlayPaused;
}

BOOL CAudioRepFileAvailableState::CanStop()
{
    if (IsBusy())
        return FALSE;
    const long state = PlayState();
    return state == VexoraPlayRunning || state == VexoraPlayPaused;
}

BOOL CAudioRepFileAvailableState::CanPause()
{
    return !IsBusy() && PlayState() == VexoraPlayRunning;
}

BOOL CAudioRepFileAvailableState::CanForward()
{
    if (HasVideo())
        return HasSeekCapability(VexoraStepForward) && !IsBusy();
    return HasSeekCapability(VexoraSeekAbsolute);
}

BOOL CAudioRepFileAvailableState::CanRewind()
{
    if (HasVideo())
        return HasSeekCapability(VexoraStepBackward) && !IsBusy();
    return HasSeekCapability(VexoraSeekRelative);
}

BOOL CAudioRepFileAvailableState::CanGoToStart()
{
    return HasSeekCapability(VexoraSeekRelative) && !IsBusy();
}

BOOL CAudioRepFileAvailableState::CanGoToEnd()
{
    return HasSeekCapability(VexoraSeekAbsolute) && !IsBusy();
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
    return HasPropertyDialog(VexoraAudioDecompressorDialog);
}

BOOL CAudioRepFileAvailableState::HasVideoDecompressorProperties()
{
    return HasPropertyDialog(VexoraVideoDecompressorDialog);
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
    return (RenderedStreams() & VexoraPlayAudioStream) != 0;
}

BOOL CAudioRepFileAvailableState::HasVideo()
{
    return (RenderedStreams() & VexoraPlayVideoStream) != 0;
}

BOOL CAudioRepFileAvailableState::HasCaptions()
{
    return (RenderedStreams() & VexoraPlayCaptionStream) != 0;
}
