// One recording's characteristics as the join compares them. The caller sets the wanted bits;
// the probe sets a found bit for each part it could read. The media types are kept as their
// major type and subtype texts, which is all the comparison reads; the sound's format block
// (its WAVEFORMATEX and extra bytes) as its bytes.
#pragma once

#include <vector>

#include "CString.h"

enum FileProbeBits
{
    kProbeVideoType = 1,
    kProbeAudioType = 2,
    kProbeFrameSize = 4,
    kProbeSoundFormat = 8,
};

struct FileProbe
{
    CString videoMajorType;
    CString videoSubtype;
    CString audioMajorType;
    CString audioSubtype;
    std::vector<unsigned char> soundFormat;
    int width = 0;
    int height = 0;
    int found = 0;
    int wanted = 0;
};
