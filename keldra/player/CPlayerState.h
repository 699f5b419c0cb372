// What the player dialog may do with what is open: every command and every enable or check
// decision of the dialog asks the current state. The dialog owns one state of each kind and
// switches between them when it opens media.
#pragma once

#include <windows.h>

#include "RefPtr.h"
#include "VexoraCapture.h"

class CMMPlayerDlg;

class CPlayerState
{
public:
    CPlayerState(IVexoraPlayControl* control, CMMPlayerDlg* dialog) : m_control(control), m_dialog(dialog) {}
    virtual ~CPlayerState() = default;
    CPlayerState(const CPlayerState&) = delete;
    CPlayerState& operator=(const CPlayerState&) = delete;

    virtual BOOL IsDVD() = 0;
    virtual BOOL CanSeek() = 0;
    virtual BOOL CanSelect() = 0;
    virtual BOOL CanSetVolume() = 0;
    virtual BOOL CanMute() = 0;
    virtual BOOL CanZoom() = 0;
    virtual BOOL IsRateSupported(double rate) = 0;
    virtual BOOL CanSetBalance() = 0;
    virtual BOOL CanPlay() = 0;
    virtual BOOL CanStop() = 0;
    virtual BOOL IsBusy() = 0;
    virtual BOOL HasSeekCapability(int flags) = 0;
    virtual BOOL CanPause() = 0;
    virtual BOOL CanForward() = 0;
    virtual BOOL CanRewind() = 0;
    virtual BOOL CanGoToStart() = 0;
    virtual BOOL CanPreviousChapter() = 0;
    virtual BOOL CanGoToEnd() = 0;
    virtual BOOL CanNextChapter() = 0;
    virtual BOOL CanControl() = 0;
    virtual BOOL HasAudio() = 0;
    virtual BOOL HasVideo() = 0;
    virtual BOOL HasCaptions() = 0;
    virtual BOOL HasStreamBit3() = 0;
    virtual BOOL IsDVSource() = 0;
    virtual BOOL IsFile() = 0;
    virtual void GoToStart() = 0;
    virtual void GoToEnd() = 0;

protected:
    RefPtr<IVexoraPlayControl> m_control;
    CMMPlayerDlg* m_dialog;
};
