// ProbeFile: what a recording holds, read through the toolkit's media information object.
#include "CKeldraSafeArray.h"
#include "CVxBstr.h"
#include "CVxCoInitializer.h"
#include "JoinSourceChecks.h"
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

// The selected stream's format block.
std::vector<unsigned char> ReadFormatBytes(IVexoraMediaInfo* pInfo)
{
    RefPtr<IVexoraMediaType> type;
    VxCheck(pInfo->get_MediaType(type.Receive()));
    CKeldraSafeArray format;
    VxCheck(type->get_Format(format.Receive()));
    const BYTE* bytes = format.Access();
    return bytes ? std::vector<unsigned char>(bytes, bytes + format.GetByteCount()) : std::vector<unsigned char>();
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
        if (major.Compare(kJoinAudioMajorType) == 0)
        {
            if (probe.wanted & kProbeAudioType)
            {
                ReadTypeTexts(info.Get(), probe.audioMajorType, probe.audioSubtype);
                probe.found |= kProbeAudioType;
            }
            if (probe.wanted & kProbeSoundFormat)
            {
                probe.soundFormat = ReadFormatBytes(info.Get());
                probe.found |= kProbeSoundFormat;
            }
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
