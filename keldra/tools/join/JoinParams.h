// What the Join command hands to the join run: the destination, the recordings in list order and
// how each stream is written. A stream that is kept goes into the destination in its own format;
// one that is not is decoded (RGB24 video, PCM sound) and given to the chosen compressor, or to
// none. With resize set every video frame is scaled to width x height.
#pragma once

#include "CString.h"
#include "CStringArray.h"
#include "KfwTypes.h"

struct JoinParams
{
    CString destination;
    CStringArray sources;
    BOOL resize = FALSE;
    BOOL keepVideo = FALSE;
    BOOL keepAudio = FALSE;
    int width = 0;
    int height = 0;
};
