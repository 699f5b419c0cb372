// What a finished recording was, as the capturing report shows it. The code that handles the
// capture's completion fills it; the report reads it and lowers the realised rate to the target.
#pragma once

#include <cstdint>

#include "CString.h"

struct CAPTURINGREPORTINFO
{
    CString file;
    int frames = 0;
    int dropped = 0;
    // Thousandths of a frame per second.
    int targetRate = 0;
    int realisedRate = 0;
    // Of the file's video stream, in bits per second; 0 when it could not be read.
    int videoBitRate = 0;
    int durationMs = 0;
    // In bytes, 64 bits wide so that a recording of 4 GB or more still shows and plays.
    std::uint64_t size = 0;
    // The capture control's start mode: 0 continuous, 5 or 8 time delay, 4 or 7 manual.
    int startMode = 0;
};
