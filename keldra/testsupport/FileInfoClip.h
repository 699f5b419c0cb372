// Test-only: a recording with sound for the File Information sheet, and the figures the capture
// control and the file's own headers give for it. The header names no DirectShow or framework
// type, so that a test of a dialog can use it.
#pragma once

#include <string>

#include "RecordedClip.h"

struct SoundClipFacts
{
    // The frames the capture control counted, the video chunks the file's index lists (a frame
    // the source dropped under load stays there as an empty chunk) and those holding data.
    long capturedFrames = 0;
    long indexedFrames = 0;
    long framesWithData = 0;
    long width = 0;
    long height = 0;
    long bitsPerPixel = 0;
    double framesPerSecond = 0;
    // The longer stream's length and the video stream's data rate, from the chunks' sizes.
    double seconds = 0;
    long videoBitsPerSecond = 0;
    long audioBytesPerSecond = 0;
    long samplesPerSecond = 0;
    long bitsPerSample = 0;
    long channels = 0;
};

// Records about three seconds of the animation with KSCR video and IMA ADPCM sound from the null
// sink, and reads the figures back; false (with the test's failures) when it cannot.
bool RecordClipWithSound(const std::wstring& path, SoundClipFacts& facts);
