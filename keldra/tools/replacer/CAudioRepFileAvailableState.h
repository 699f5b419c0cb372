// A file is open in the play control: what playback and seeking allow follows the control's
// state, its seek capabilities and the streams it renders.
#pragma once

#include "CAudioReplacerState.h"

class CAudioRepFileAvailableState : public CAudioReplacerState
{
public:
    using CAudioReplacerState::CAudioReplacerState;

    BOOL CanSeek() override;
    BOOL CanSetVolume() override;
    BOOL CanMute() override;
    BOOL CanZoom() override;
    BOOL CanRecord() override;
    BOOL CanPlay() override;
    BOOL CanStop() override;
    BOOL CanPause() override;
    BOOL CanForward() override;
    BOOL CanRewind() override;
    BOOL CanGoToStart() override;
    BOOL CanGoToEnd() override;
    BOOL CanRepeat() override;
    BOOL CanOpen() override;
    BOOL CanSave() override;
    BOOL CanClose() override;
    BOOL HasAudioDecompressorProperties() override;
    BOOL HasVideoDecompressorProperties() override;
    BOOL CanToggleFullView() override;
    // A picture without sound that the control reports busy (value 1); a failed read is not busy.
    BOOL IsBusy() override;
    // Probes the control: the position set to the middle and back.
    BOOL CanSetPosition() override;
    BOOL HasAudio() override;
    BOOL HasVideo() override;
    BOOL HasCaptions() override;

protected:
    BOOL HasPropertyDialog(long kind);
};
