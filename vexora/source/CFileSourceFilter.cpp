#include "CFileSourceFilter.h"

#include <new>

#include "SourceFileName.h"

CFileSourceFilter::CFileSourceFilter(LPCTSTR name, LPUNKNOWN pUnk, REFCLSID clsid, REFGUID subtype)
    : CSource(name, pUnk, clsid), m_subtype(subtype)
{
}

STDMETHODIMP CFileSourceFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IFileSourceFilter)
    {
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    }
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CFileSourceFilter::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* /*pmt*/)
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
    hr = ReadStreams(m_file);
    if (SUCCEEDED(hr))
    {
        hr = AddStreamPins();
    }
    if (FAILED(hr))
    {
        m_file.Close();
        return hr;
    }
    m_path = pszFileName;
    return S_OK;
}

HRESULT CFileSourceFilter::AddStreamPins()
{
    int video = 0;
    int audio = 0;
    for (size_t i = 0; i < StreamCount(); i++)
    {
        CMediaType type;
        if (FAILED(DescribeStream(i, type)))
        {
            // A stream the toolkit cannot describe is left out; the others still play.
            continue;
        }
        const bool isVideo = *type.Type() == MEDIATYPE_Video;
        const std::wstring name =
            (isVideo ? L"Video " + std::to_wstring(video++) : L"Audio " + std::to_wstring(audio++));
        HRESULT hr = S_OK;
        CSourceStream* pin = CreatePin(i, name.c_str(), type, m_file, m_readLock, &hr);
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

STDMETHODIMP CFileSourceFilter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    CAutoLock lock(&m_cStateLock);
    return CopySourceFileName(m_path, m_subtype, ppszFileName, pmt);
}
