#include "CAviSourceFilter.h"

#include <algorithm>
#include <new>

#include "AviMediaType.h"
#include "AviStreamData.h"
#include "CAviSourceStream.h"
#include "MediaFileReading.h"

// {C294C215-5D67-47A3-959C-6C9071F1C43D}
const CLSID CLSID_VexoraAviSource = {0xC294C215, 0x5D67, 0x47A3, {0x95, 0x9C, 0x6C, 0x90, 0x71, 0xF1, 0xC4, 0x3D}};

CUnknown* WINAPI CAviSourceFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CAviSourceFilter* filter = new (std::nothrow) CAviSourceFilter(pUnk);
    if (filter == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return filter;
}

CAviSourceFilter::CAviSourceFilter(LPUNKNOWN pUnk)
    : CFileSourceFilter(TEXT("Vexora AVI Source"), pUnk, CLSID_VexoraAviSource, MEDIASUBTYPE_Avi)
{
}

HRESULT CAviSourceFilter::ReadStreams(CAviFileSource& file)
{
    switch (ReadMediaStreams(file, m_streams))
    {
    case AviReadStatus::NotAvi:
        return VFW_E_INVALID_FILE_FORMAT;
    case AviReadStatus::NothingReadable:
        return VFW_E_FILE_TOO_SHORT;
    case AviReadStatus::Ok:
        break;
    }
    // A run-length stream whose first frame is no whole frame of its picture (raw pixels under a
    // run-length header, say) is left out, as a stream that cannot be described is.
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [&](const AviStream& stream) { return !FirstRle8FrameIsWhole(file, stream); }),
                    m_streams.end());
    return S_OK;
}

size_t CAviSourceFilter::StreamCount() const
{
    return m_streams.size();
}

HRESULT CAviSourceFilter::DescribeStream(size_t stream, CMediaType& type) const
{
    return AviStreamMediaType(m_streams[stream], type);
}

CSourceStream* CAviSourceFilter::CreatePin(size_t stream, LPCWSTR name, const CMediaType& type, CAviFileSource& file,
                                           CCritSec& readLock, HRESULT* phr)
{
    return new (std::nothrow) CAviSourceStream(this, name, m_streams[stream], type, file, readLock, phr);
}
