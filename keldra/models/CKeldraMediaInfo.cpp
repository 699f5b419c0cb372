#include "CKeldraMediaInfo.h"

#include "CVxBstr.h"
#include "CVxException.h"
#include "VxHResult.h"

namespace {
const char kVideoMajorType[] = "{73646976-0000-0010-8000-00AA00389B71}";

bool IsMajorType(IVexoraMediaInfo* object, BSTR wanted)
{
    CVxBstr type;
    VxCheck(object->get_MajorType(type.Receive()));
    return VarBstrCmp(type.Get(), wanted, LOCALE_USER_DEFAULT, 0) == static_cast<HRESULT>(VARCMP_EQ);
}
} // namespace

CKeldraMediaInfo::CKeldraMediaInfo()
{
    VxCheck(CoCreateInstance(CLSID_VexoraMediaInfo, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraMediaInfo,
                             reinterpret_cast<void**>(m_object.Receive())));
}

CKeldraMediaInfo::CKeldraMediaInfo(IVexoraMediaInfo* object) : m_object(object)
{
}

CKeldraMediaInfo::~CKeldraMediaInfo() = default;

ULONG CKeldraMediaInfo::Release()
{
    // The reset's result is not looked at: nothing may leave a release.
    m_object->Reset();
    return CRefCountImpl::Release();
}

void CKeldraMediaInfo::SetSourceFile(const CString& path)
{
    CVxBstr text(path);
    VxCheck(m_object->put_SourceFile(text.Get()));
}

void CKeldraMediaInfo::SelectStream(BSTR majorType)
{
    if (IsMajorType(m_object.Get(), majorType))
    {
        return;
    }
    long count = 0;
    VxCheck(m_object->get_StreamCount(&count));
    for (long i = 0; i < count; ++i)
    {
        VxCheck(m_object->put_SelectedStream(i));
        if (IsMajorType(m_object.Get(), majorType))
        {
            return;
        }
    }
    throw CVxException("");
}

void CKeldraMediaInfo::SelectVideoStream()
{
    CVxBstr video(kVideoMajorType);
    SelectStream(video.Get());
}

int CKeldraMediaInfo::GetVideoFrameCount()
{
    SelectVideoStream();
    long count = 0;
    VxCheck(m_object->get_FrameCount(&count));
    return static_cast<int>(count);
}

LONGLONG CKeldraMediaInfo::GetVideoDurationMs()
{
    SelectVideoStream();
    double seconds = 0;
    VxCheck(m_object->get_Duration(&seconds));
    return static_cast<LONGLONG>(seconds * 1000.0);
}

long CKeldraMediaInfo::GetVideoBitRate()
{
    SelectVideoStream();
    long bitsPerSecond = 0;
    VxCheck(m_object->get_VideoDataRate(&bitsPerSecond));
    return bitsPerSecond;
}

void CKeldraMediaInfo::Reset()
{
    VxCheck(m_object->Reset());
}
