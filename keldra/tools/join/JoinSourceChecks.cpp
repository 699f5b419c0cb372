#include "JoinSourceChecks.h"

#include <algorithm>

#include "CVxException.h"
#include "JoinErrorTexts.h"

namespace {

const unsigned kPcmFormatTag = 1;
// WAVEFORMATEX up to its extra bytes' count.
const size_t kFixedFormatBytes = 18;

unsigned LeField(const std::vector<unsigned char>& bytes, size_t at, size_t size)
{
    unsigned value = 0;
    for (size_t i = 0; i < size; ++i)
    {
        value |= static_cast<unsigned>(bytes[at + i]) << (8 * i);
    }
    return value;
}

// Whether both types agree in major type and subtype, compared with case.
int SameType(const CString& majorA, const CString& subtypeA, const CString& majorB, const CString& subtypeB)
{
    return majorA.Compare(majorB) == 0 && subtypeA.Compare(subtypeB) == 0;
}

} // namespace

bool IsUsableSoundFormat(const std::vector<unsigned char>& format)
{
    if (format.size() < kFixedFormatBytes || format.size() != kFixedFormatBytes + LeField(format, 16, 2))
    {
        return false;
    }
    const unsigned tag = LeField(format, 0, 2);
    const unsigned channels = LeField(format, 2, 2);
    const unsigned rate = LeField(format, 4, 4);
    const unsigned perSecond = LeField(format, 8, 4);
    const unsigned blockAlign = LeField(format, 12, 2);
    const unsigned bits = LeField(format, 14, 2);
    if (channels == 0 || rate == 0 || perSecond == 0 || blockAlign == 0)
    {
        return false;
    }
    if (tag == kPcmFormatTag)
    {
        return bits >= 8 && bits <= 32 && bits % 8 == 0 && blockAlign == channels * (bits / 8);
    }
    return true;
}

bool IsSameSound(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() < kFixedFormatBytes || b.size() < kFixedFormatBytes)
    {
        return a == b;
    }
    if (LeField(a, 0, 2) != kPcmFormatTag || LeField(b, 0, 2) != kPcmFormatTag)
    {
        return a == b;
    }
    // Tag, channels and rate, then block and bits: the byte rate follows from them, and extra
    // bytes mean nothing to PCM.
    const auto same = [&a, &b](size_t from, size_t to) {
        return std::equal(a.begin() + from, a.begin() + to, b.begin() + from);
    };
    return same(0, 8) && same(12, 16);
}

void CheckSoundFormats(const CStringArray& files, const JoinProbeFunction& probe)
{
    std::vector<unsigned char> first;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
    {
        FileProbe sound;
        sound.wanted = kProbeSoundFormat;
        try
        {
            probe(files[i], sound);
        }
        catch (const CVxException&)
        {
            // A file the probe cannot read is the run's to refuse.
            continue;
        }
        if (!(sound.found & kProbeSoundFormat))
        {
            continue;
        }
        if (!IsUsableSoundFormat(sound.soundFormat) ||
            (i > 0 && !first.empty() && !IsSameSound(sound.soundFormat, first)))
        {
            throw CVxException(JoinErrorTexts().GetString(kJoinFailedText));
        }
        if (i == 0)
        {
            first = sound.soundFormat;
        }
    }
}

void CompareProbes(const FileProbe& a, const FileProbe& b, int* sizeSame, int* videoSame, int* audioSame)
{
    const bool sizes = (a.found & kProbeFrameSize) && (b.found & kProbeFrameSize);
    *sizeSame = sizes && a.width == b.width && a.height == b.height;
    if (!*sizeSame)
    {
        *videoSame = 0;
        *audioSame = 0;
        return;
    }
    if ((a.found & kProbeVideoType) && (b.found & kProbeVideoType))
    {
        *videoSame = SameType(a.videoMajorType, a.videoSubtype, b.videoMajorType, b.videoSubtype);
    }
    if ((a.found & kProbeAudioType) && (b.found & kProbeAudioType))
    {
        *audioSame = SameType(a.audioMajorType, a.audioSubtype, b.audioMajorType, b.audioSubtype);
    }
}

void CheckSources(const CStringArray& files, const JoinProbeFunction& probe, int* sizeSame, int* videoSame,
                  int* audioSame)
{
    if (files.GetSize() < 2)
    {
        return;
    }
    const int wanted =
        (videoSame ? kProbeVideoType : 0) | (audioSame ? kProbeAudioType : 0) | (sizeSame ? kProbeFrameSize : 0);
    for (int* answer : {sizeSame, videoSame, audioSame})
    {
        if (answer)
        {
            *answer = 0;
        }
    }
    FileProbe first;
    first.wanted = wanted;
    probe(files[0], first);
    int size = TRUE;
    int video = TRUE;
    int audio = TRUE;
    for (INT_PTR i = 1; i < files.GetSize() && (size || video || audio); ++i)
    {
        FileProbe other;
        other.wanted = wanted;
        probe(files[i], other);
        int sizeAnswer = 0;
        int videoAnswer = 0;
        int audioAnswer = 0;
        CompareProbes(first, other, &sizeAnswer, &videoAnswer, &audioAnswer);
        size = size && sizeAnswer;
        video = video && videoAnswer;
        audio = audio && audioAnswer;
    }
    if (sizeSame)
    {
        *sizeSame = size;
    }
    if (videoSame)
    {
        *videoSame = video;
    }
    if (audioSame)
    {
        *audioSame = audio;
    }
}

void DecideJoinStreams(JoinParams& params, const CString& videoCompressor, const CString& audioCompressor,
                       const JoinProbeFunction& probe)
{
    try
    {
        int size = 0;
        int video = 0;
        int audio = 0;
        CheckSources(params.sources, probe, &size, videoCompressor.IsEmpty() ? &video : nullptr,
                     audioCompressor.IsEmpty() ? &audio : nullptr);
        params.keepVideo = video;
        params.keepAudio = audio;
        params.resize = FALSE;
        params.width = 0;
        params.height = 0;
        if (!size)
        {
            FileProbe first;
            first.wanted = kProbeVideoType | kProbeAudioType | kProbeFrameSize;
            probe(params.sources[0], first);
            if (first.found & kProbeFrameSize)
            {
                params.resize = TRUE;
                params.width = first.width;
                params.height = first.height;
            }
        }
    }
    catch (const CVxException&)
    {
        params.resize = FALSE;
        params.width = 0;
        params.height = 0;
    }
}
