#include "JoinSourceChecks.h"

#include "CVxBstr.h"
#include "CVxCoInitializer.h"
#include "JoinToolkit.h"
#include "RefPtr.h"
#include "VexoraCapture.h"
#include "VxHResult.h"

namespace {

CString TextOf(BSTR text)
{
    CVxBstr held;
    *held.Receive() = text;
    return held.ToString();
}

// The selected stream's major type and subtype texts.
void ReadTypeTexts(IVexoraMediaInfo* pInfo, CString& major, CString& subtype)
{
    RefPtr<IVexoraMediaType> type;
    VxCheck(pInfo->get_MediaType(type.Receive()));
    BSTR text = NULL;
    VxCheck(type->get_MajorType(&text));
    major = TextOf(text);
    text = NULL;
    VxCheck(type->get_Subtype(&text));
    subtype = TextOf(text);
}

// Whether both types agree in major type and subtype, compared with case.
int SameType(const CString& majorA, const CString& subtypeA, const CString& majorB, const CString& subtypeB)
{
    return majorA.Compare(majorB) == 0 && subtypeA.Compare(subtypeB) == 0;
}

} // namespace

void ProbeFile(const CString& path, FileProbe& probe)
{
    CVxCoInitializer com;
    RefPtr<IVexoraMediaInfo> info =
        CreateJoinToolkitObject<IVexoraMediaInfo>(CLSID_VexoraMediaInfo, IID_IVexoraMediaInfo);
    CVxBstr file(path);
    VxCheck(info->put_SourceFile(file.Get()));
    long count = 0;
    VxCheck(info->get_StreamCount(&count));
    for (long i = 0; i < count; ++i)
    {
        VxCheck(info->put_SelectedStream(i));
        BSTR text = NULL;
        VxCheck(info->get_MajorType(&text));
        const CString major = TextOf(text);
        if (major.Compare(kJoinAudioMajorType) == 0 && (probe.wanted & kProbeAudioType))
        {
            ReadTypeTexts(info.Get(), probe.audioMajorType, probe.audioSubtype);
            probe.found |= kProbeAudioType;
        }
        else if (major.Compare(kJoinVideoMajorType) == 0)
        {
            if (probe.wanted & kProbeVideoType)
            {
                ReadTypeTexts(info.Get(), probe.videoMajorType, probe.videoSubtype);
                probe.found |= kProbeVideoType;
            }
            if (probe.wanted & kProbeFrameSize)
            {
                long height = 0;
                long width = 0;
                VxCheck(info->get_FrameHeight(&height));
                VxCheck(info->get_FrameWidth(&width));
                probe.height = static_cast<int>(height);
                probe.width = static_cast<int>(width);
                probe.found |= kProbeFrameSize;
            }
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
