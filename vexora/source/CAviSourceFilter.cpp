#include "CAviSourceFilter.h"

#include <new>
#include <string>

#include "AviMediaType.h"
#include "CAviSourceStream.h"
#include "MediaFileReading.h"
#include "SourceFileName.h"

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

CAviSourceFilter::CAviSourceFilter(LPUNKNOWN pUnk) : CSource(TEXT("Vexora AVI Source"), pUnk, CLSID_VexoraAviSource)
{
}

STDMETHODIMP CAviSourceFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IFileSourceFilter)
    {
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    }
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CAviSourceFilter::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* /*pmt*/)
{
    if (pszFileName == NULL)
    {
        return E_POINTER;
    }
    CAutoLock lock(&m_cStateLock);
    if (!m_path.empty())
    {
        return E_UNEXPECTED;
    }
    HRESULT hr = m_file.Open(pszFileName);
    if (FAILED(hr))
    {
        return hr;
    }
    switch (ReadMediaStreams(m_file, m_streams))
    {
    case AviReadStatus::NotAvi:
        m_file.Close();
        return VFW_E_INVALID_FILE_FORMAT;
    case AviReadStatus::NothingReadable:
        m_file.Close();
        return VFW_E_FILE_TOO_SHORT;
    case AviReadStatus::Ok:
        break;
    }
    hr = AddStreamPins();
    if (FAILED(hr))
    {
        m_file.Close();
        return hr;
    }
    m_path = pszFileName;
    return S_OK;
}

HRESULT CAviSourceFilter::AddStreamPins()
{
    int video = 0;
    int audio = 0;
    for (const AviStream& stream : m_streams)
    {
        CMediaType type;
        if (FAILED(AviStreamMediaType(stream, type)))
        {
            // A stream the toolkit cannot describe is left out; the others still play.
            continue;
        }
        const bool isVideo = *type.Type() == MEDIATYPE_Video;
        const std::wstring name =
            (isVideo ? L"Video " + std::to_wstring(video++) : L"Audio " + std::to_wstring(audio++));
        HRESULT hr = S_OK;
        // The pin adds itself to the filter, which deletes it.
        auto* pin = new (std::nothrow) CAviSourceStream(this, name.c_str(), stream, type, m_file, m_readLock, &hr);
        if (pin == NULL)
        {
            return E_OUTOFMEMORY;
        }
        if (FAILED(hr))
        {
            delete pin;
            return hr;
        }
    }
    return m_iPins > 0 ? S_OK : VFW_E_FILE_TOO_SHORT;
}

STDMETHODIMP CAviSourceFilter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    CAutoLock lock(&m_cStateLock);
    return CopySourceFileName(m_path, MEDIASUBTYPE_Avi, ppszFileName, pmt);
}
