// What a state of the audio replacer asks of the replacer beyond its play control: whether
// anything is unsaved and how far the narration's capture is.
#pragma once

#include <windows.h>

class IAudioReplacerStateOwner
{
public:
    virtual ~IAudioReplacerStateOwner() = default;

    // 1 while there is nothing unsaved.
    virtual BOOL IsSaved() const = 0;
    // The capture control's state: 0 not ready, 1 stopped, 2 previewing, 3 preparing, 4 capturing,
    // 5 paused.
    virtual long GetCaptureState() = 0;
};
