#include "CAsfSourceFilter.h"

#include <new>

#include "AsfStreamDescription.h"
#include "AviMediaType.h"
#include "CAsfSourceStream.h"
#include "SourceFileName.h"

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

CAsfSourceFilter::CAsfSourceFilter(LPUNKNOWN pUnk) : CSource(TEXT("Vexora ASF Source"), pUnk, CLSID_VexoraAsfSource)
{
}

STDMETHODIMP CAsfSourceFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IFileSourceFilter)
    {
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    }
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CAsfSourceFilter::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* /*pmt*/)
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
    switch (m_reader.Read(m_file))
    {
    case AsfReadStatus::NotAsf:
    case AsfReadStatus::Damaged:
        m_file.Close();
        return VFW_E_INVALID_FILE_FORMAT;
    case AsfReadStatus::NothingReadable:
        m_file.Close();
        return VFW_E_FILE_TOO_SHORT;
    case AsfReadStatus::Ok:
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

HRESULT CAsfSourceFilter::AddStreamPins()
{
    int video = 0;
    int audio = 0;
    for (size_t i = 0; i < m_reader.Streams().size(); i++)
    {
        CMediaType type;
        if (FAILED(AviStreamMediaType(DescribeAsfStream(m_reader.Streams()[i]), type)))
        {
            // A stream the toolkit cannot describe is left out; the others still play.
            continue;
        }
        const bool isVideo = *type.Type() == MEDIATYPE_Video;
        const std::wstring name =
            (isVideo ? L"Video " + std::to_wstring(video++) : L"Audio " + std::to_wstring(audio++));
        HRESULT hr = S_OK;
        // The pin adds itself to the filter, which deletes it.
        auto* pin = new (std::nothrow) CAsfSourceStream(this, name.c_str(), m_reader, i, type, m_file, m_readLock, &hr);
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

STDMETHODIMP CAsfSourceFilter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    CAutoLock lock(&m_cStateLock);
    return CopySourceFileName(m_path, MEDIASUBTYPE_Asf, ppszFileName, pmt);
}
