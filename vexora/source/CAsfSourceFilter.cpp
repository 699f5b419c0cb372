#include "CAsfSourceFilter.h"

#include <new>

#include "AsfStreamDescription.h"
#include "AviMediaType.h"
#include "CAsfSourceStream.h"

// {4F31D797-AE2F-4B58-9927-D67A29B729B9}
const CLSID CLSID_VexoraAsfSource = {0x4F31D797, 0xAE2F, 0x4B58, {0x99, 0x27, 0xD6, 0x7A, 0x29, 0xB7, 0x29, 0xB9}};

CUnknown* WINAPI CAsfSourceFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CAsfSourceFilter* filter = new (std::nothrow) CAsfSourceFilter(pUnk);
    if (filter == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return filter;
}

CAsfSourceFilter::CAsfSourceFilter(LPUNKNOWN pUnk)
    : CFileSourceFilter(TEXT("Vexora ASF Source"), pUnk, CLSID_VexoraAsfSource, MEDIASUBTYPE_Asf)
{
}

HRESULT CAsfSourceFilter::ReadStreams(CAviFileSource& file)
{
    switch (m_reader.Read(file))
    {
    case AsfReadStatus::NotAsf:
    case AsfReadStatus::Damaged:
        return VFW_E_INVALID_FILE_FORMAT;
    case AsfReadStatus::NothingReadable:
        return VFW_E_FILE_TOO_SHORT;
    case AsfReadStatus::Ok:
        break;
    }
    return S_OK;
}

size_t CAsfSourceFilter::StreamCount() const
{
    return m_reader.Streams().size();
}

HRESULT CAsfSourceFilter::DescribeStream(size_t stream, CMediaType& type) const
{
    return AviStreamMediaType(DescribeAsfStream(m_reader.Streams()[stream]), type);
}

CSourceStream* CAsfSourceFilter::CreatePin(size_t stream, LPCWSTR name, const CMediaType& type, CAviFileSource& file,
                                           CCritSec& readLock, HRESULT* phr)
{
    return new (std::nothrow) CAsfSourceStream(this, name, m_reader, stream, type, file, readLock, phr);
}
