/*
 * Answers what is possible with an open file by asking the play control each time, so no answer is
 * cached and each follows the control's current condition. Transport questions go to the
 * PlayControlCan helpers, and those about sound, picture and captions to PlayControlRenders.
 * Saving is the exception: it depends on the owner. Seeking has no direct query and is found out
 * by trial, which briefly moves the position.
 */
#include "CAudioRepFileAvailableState.h"

#include "PlayControlQueries.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

const long kMiddlePosition = VexoraRelativeEnd / 2;

} // namespace

BOOL CAudioRepFileAvailableState::HasPropertyDialog(long kind)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    // A failed call goes to VxCheck instead of being answered as "no dialog".
    VxCheck(m_control->HasPropertyDialog(kind, &has));
    // VARIANT_TRUE is -1, so the comparison turns it into a plain BOOL of 1.
    return has != VARIANT_FALSE;
}

BOOL CAudioRepFileAvailableState::CanSeek()
{
    // The busy test comes first, so a busy control is not probed by moving its position.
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
    return PlayControlCanPlay(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanStop()
{
    return PlayControlCanStop(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanPause()
{
    return PlayControlCanPause(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanForward()
{
    return PlayControlCanForward(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanRewind()
{
    return PlayControlCanRewind(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanGoToStart()
{
    return PlayControlCanGoToStart(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanGoToEnd()
{
    return PlayControlCanGoToEnd(m_control.Get());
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
    // Only unsaved work can be saved; the owner keeps track of that, not the control.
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
    return PlayControlIsBusy(m_control.Get());
}

BOOL CAudioRepFileAvailableState::CanSetPosition()
{
    long old = 0;
    // If the old position cannot be read, nothing is moved, because there would be no value to go
    // back to.
    if (FAILED(m_control->get_RelativePosition(&old)) || FAILED(m_control->put_RelativePosition(kMiddlePosition)))
        return FALSE;
    // The result is not looked at: the successful move to the middle has already answered the
    // question.
    m_control->put_RelativePosition(old);
    return TRUE;
}

BOOL CAudioRepFileAvailableState::HasAudio()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayAudioStream);
}

BOOL CAudioRepFileAvailableState::HasVideo()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayVideoStream);
}

BOOL CAudioRepFileAvailableState::HasCaptions()
{
    return PlayControlRenders(m_control.Get(), VexoraPlayCaptionStream);
}
