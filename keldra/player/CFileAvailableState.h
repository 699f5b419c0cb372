// A file or URL is open: commands follow the control's play state, its seek capabilities, the
// streams it rendered and whether it is busy.
#pragma once

#include "CPlayerState.h"

class CFileAvailableState : public CPlayerState
{
public:
    using CPlayerState::CPlayerState;

    BOOL IsDVD() override { return FALSE; }
    BOOL CanSeek() override;
    BOOL CanSelect() override;
    BOOL CanSetVolume() override;
    BOOL CanMute() override;
    BOOL CanZoom() override;
    BOOL IsRateSupported(double rate) override;
    BOOL CanSetBalance() override;
    BOOL CanPlay() override;
    BOOL CanStop() override;
    // A video-only medium whose control reports busy; a failed read counts as not busy.
    BOOL IsBusy() override;
    // Both absolute and relative seeking, whatever the argument. A failed query answers FALSE.
    BOOL HasSeekCapability(int flags) override;
    BOOL CanPause() override;
    BOOL CanForward() override;
    BOOL CanRewind() override;
    BOOL CanGoToStart() override;
    BOOL CanPreviousChapter() override { return FALSE; }
    BOOL CanGoToEnd() override;
    BOOL CanNextChapter() override { return FALSE; }
    BOOL CanControl() override;
    BOOL HasAudio() override;
    BOOL HasVideo() override;
    BOOL HasCaptions() override;
    BOOL HasStreamBit3() override;
    BOOL IsDVSource() override;
    BOOL IsFile() override { return TRUE; }
    void GoToStart() override;
    void GoToEnd() override;

protected:
    // Rendered audio or the other stream kind: what the sound controls need.
    BOOL HasSound();
};
