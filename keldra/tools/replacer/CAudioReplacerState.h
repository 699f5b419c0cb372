// What the audio replacer may do with what is open: every command and every enable decision of
// the replacer asks the current state. The replacer owns one state of each kind (nothing open, a
// file available, a narration being recorded) and switches between them.
#pragma once

#include <windows.h>

#include "RefPtr.h"
#include "IAudioReplacerStateOwner.h"
#include "VexoraCapture.h"

class CAudioReplacerState
{
public:
    CAudioReplacerState(IVexoraPlayControl* control, IAudioReplacerStateOwner* owner);
    virtual ~CAudioReplacerState();
    CAudioReplacerState(const CAudioReplacerState&) = delete;
    CAudioReplacerState& operator=(const CAudioReplacerState&) = delete;

    // Holds the new control (referenced before the old one is let go).
    void SetPlayControl(IVexoraPlayControl* control);

    virtual BOOL CanSeek() = 0;
    virtual BOOL CanSetVolume() = 0;
    virtual BOOL CanMute() = 0;
    virtual BOOL CanZoom() = 0;
    virtual BOOL CanRecord() = 0;
    virtual BOOL CanPlay() = 0;
    virtual BOOL CanStop() = 0;
    virtual BOOL CanPause() = 0;
    virtual BOOL CanForward() = 0;
    virtual BOOL CanRewind() = 0;
    virtual BOOL CanGoToStart() = 0;
    virtual BOOL CanGoToEnd() = 0;
    virtual BOOL CanRepeat() = 0;
    virtual BOOL CanOpen() = 0;
    virtual BOOL CanSave() = 0;
    // Also gates Save As.
    virtual BOOL CanClose() = 0;
    virtual BOOL HasAudioDecompressorProperties() = 0;
    virtual BOOL HasVideoDecompressorProperties() = 0;
    virtual BOOL CanToggleFullView() = 0;
    virtual BOOL IsBusy() = 0;
    virtual BOOL CanSetPosition() = 0;
    virtual BOOL HasAudio() = 0;
    virtual BOOL HasVideo() = 0;
    virtual BOOL HasCaptions() = 0;

protected:
    RefPtr<IVexoraPlayControl> m_control;
    IAudioReplacerStateOwner* m_owner;
};
