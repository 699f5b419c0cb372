// Nothing is open: every command is disabled and the stepping commands do nothing.
#pragma once

#include "CPlayerState.h"

// The answers are constants that read neither m_control nor m_dialog, so the state can be asked
// whatever condition the control is in.
class CNoFileAvailableState : public CPlayerState
{
public:
    using CPlayerState::CPlayerState;

    BOOL IsDVD() override { return FALSE; }
    BOOL CanSeek() override { return FALSE; }
    BOOL CanSelect() override { return FALSE; }
    BOOL CanSetVolume() override { return FALSE; }
    BOOL CanMute() override { return FALSE; }
    BOOL CanZoom() override { return FALSE; }
    // The rate is ignored: even 1.0 is refused.
    BOOL IsRateSupported(double) override { return FALSE; }
    BOOL CanSetBalance() override { return FALSE; }
    BOOL CanPlay() override { return FALSE; }
    BOOL CanStop() override { return FALSE; }
    // Not busy does not mean ready for commands: CanPlay, CanStop and CanPause refuse on their
    // own.
    BOOL IsBusy() override { return FALSE; }
    // The flags are ignored, so seeking and stepping are refused alike.
    BOOL HasSeekCapability(int) override { return FALSE; }
    BOOL CanPause() override { return FALSE; }
    BOOL CanForward() override { return FALSE; }
    BOOL CanRewind() override { return FALSE; }
    BOOL CanGoToStart() override { return FALSE; }
    BOOL CanPreviousChapter() override { return FALSE; }
    BOOL CanGoToEnd() override { return FALSE; }
    BOOL CanNextChapter() override { return FALSE; }
    BOOL CanControl() override { return FALSE; }
    BOOL HasAudio() override { return FALSE; }
    BOOL HasVideo() override { return FALSE; }
    BOOL HasCaptions() override { return FALSE; }
    BOOL HasStreamBit3() override { return FALSE; }
    BOOL IsDVSource() override { return FALSE; }
    BOOL IsFile() override { return FALSE; }
    // Does nothing rather than throw, so a call made although CanGoToStart is FALSE has no effect.
    void GoToStart() override {}
    void GoToEnd() override {}
};
