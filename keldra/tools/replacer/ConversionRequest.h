// One merge as the audio replacer hands it to its progress prompt: the video whose picture is
// kept, the narration whose sound replaces the video's, and the replacer that runs the merge.
#pragma once

#include "CString.h"

class CMMNarrationMerge;

struct ConversionRequest
{
    CString video;
    CString audio;
    CMMNarrationMerge* owner = nullptr;
};
