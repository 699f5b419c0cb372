// A narration is being recorded over the playing file: transport follows the capture, and only
// stopping, pausing (or recording again once paused), closing, Save As and the full screen are
// possible. What the open file holds is answered as with a file available.
#pragma once

#include "CAudioRepFileAvailableState.h"

class CAudioRepRecordingState : public CAudioRepFileAvailableState
{
public:
    using CAudioRepFileAvailableState::CAudioRepFileAvailableState;

    BOOL CanSeek() override { return FALSE; }
    BOOL CanSetVolume() override { return FALSE; }
    BOOL CanMute() override { return FALSE; }
    BOOL CanZoom() override { return TRUE; }
    BOOL CanRecord() override;
    BOOL CanPlay() override { return FALSE; }
    BOOL CanStop() override { return TRUE; }
    BOOL CanPause() override;
    BOOL CanForward() override { return FALSE; }
    BOOL CanRewind() override { return FALSE; }
    BOOL CanGoToStart() override { return FALSE; }
    BOOL CanGoToEnd() override { return FALSE; }
    BOOL CanRepeat() override { return FALSE; }
    BOOL CanOpen() override { return FALSE; }
    BOOL CanSave() override { return FALSE; }
    BOOL CanClose() override { return TRUE; }
    BOOL HasAudioDecompressorProperties() override { return FALSE; }
    BOOL HasVideoDecompressorProperties() override { return FALSE; }
};
