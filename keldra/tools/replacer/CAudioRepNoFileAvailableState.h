// Nothing is open: only opening a file is possible.
#pragma once

#include "CAudioReplacerState.h"

// Gives fixed answers without touching the control or the owner, so it can be asked at any time,
// even after a failed open. The dialog starts in this state and returns to it when a source is
// closed, refused or fails with an error.
class CAudioRepNoFileAvailableState : public CAudioReplacerState
{
public:
    using CAudioReplacerState::CAudioReplacerState;

    BOOL CanSeek() override { return FALSE; }
    BOOL CanSetVolume() override { return FALSE; }
    BOOL CanMute() override { return FALSE; }
    BOOL CanZoom() override { return FALSE; }
    BOOL CanRecord() override { return FALSE; }
    BOOL CanPlay() override { return FALSE; }
    BOOL CanStop() override { return FALSE; }
    BOOL CanPause() override { return FALSE; }
    BOOL CanForward() override { return FALSE; }
    BOOL CanRewind() override { return FALSE; }
    BOOL CanGoToStart() override { return FALSE; }
    BOOL CanGoToEnd() override { return FALSE; }
    BOOL CanRepeat() override { return FALSE; }
    // The one command that leads out of this state.
    BOOL CanOpen() override { return TRUE; }
    BOOL CanSave() override { return FALSE; }
    // Save As is refused along with closing, since it shares this answer.
    BOOL CanClose() override { return FALSE; }
    BOOL HasAudioDecompressorProperties() override { return FALSE; }
    BOOL HasVideoDecompressorProperties() override { return FALSE; }
    BOOL CanToggleFullView() override { return FALSE; }
    // With nothing open there is no playback that could keep the control busy.
    BOOL IsBusy() override { return FALSE; }
    BOOL CanSetPosition() override { return FALSE; }
    BOOL HasAudio() override { return FALSE; }
    BOOL HasVideo() override { return FALSE; }
    BOOL HasCaptions() override { return FALSE; }
};
