#include "CFileSinkFilter.h"

#include <algorithm>
#include <new>

CFileSinkFilter::CFileSinkFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, int maxPins, HRESULT* phr)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid), m_maxPins(maxPins), m_hrWrite(S_OK), m_open(false),
      m_completion(this)
{
    const HRESULT hr = AddPin();
    if (FAILED(hr) && phr != NULL)
    {
        *phr = hr;
    }
}

CFileSinkFilter::~CFileSinkFilter()
{
    for (CFileSinkInputPin* pPin : m_pins)
    {
        delete pPin;
    }
}

STDMETHODIMP CFileSinkFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IFileSinkFilter)
    {
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    }
    if (riid == IID_IAMFilterMiscFlags)
    {
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CFileSinkFilter::AddPin()
{
    WCHAR name[16];
    if (m_maxPins == 1)
    {
        lstrcpyW(name, L"Input");
    }
    else
    {
        wsprintfW(name, L"Input %02d", static_cast<int>(m_pins.size()) + 1);
    }
    HRESULT hr = S_OK;
    CFileSinkInputPin* pPin = new (std::nothrow) CFileSinkInputPin(this, &m_csFilter, &hr, name);
    if (pPin == NULL)
    {
        return E_OUTOFMEMORY;
    }
    if (FAILED(hr))
    {
        delete pPin;
        return hr;
    }
    m_pins.push_back(pPin);
    IncrementPinVersion();
    return S_OK;
}

int CFileSinkFilter::GetPinCount()
{
    CAutoLock lock(&m_csFilter);
    return static_cast<int>(m_pins.size());
}

CBasePin* CFileSinkFilter::GetPin(int n)
{
    CAutoLock lock(&m_csFilter);
    return n >= 0 && n < static_cast<int>(m_pins.size()) ? m_pins[n] : NULL;
}

void CFileSinkFilter::PinConnected()
{
    CAutoLock lock(&m_csFilter);
    if (static_cast<int>(m_pins.size()) >= m_maxPins)
    {
        return;
    }
    for (CFileSinkInputPin* pPin : m_pins)
    {
        if (!pPin->IsConnected())
        {
            return;
        }
    }
    // Keep one pin free for the next stream. Without it the filter simply takes no more.
    AddPin();
}

STDMETHODIMP CFileSinkFilter::SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE*)
{
    CheckPointer(pszFileName, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        if (m_State != State_Stopped)
        {
            return VFW_E_WRONG_STATE;
        }
        m_fileName = pszFileName;
        return S_OK;
    });
}

STDMETHODIMP CFileSinkFilter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    CheckPointer(ppszFileName, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        *ppszFileName = NULL;
        if (pmt != NULL)
        {
            ZeroMemory(pmt, sizeof(*pmt));
        }
        if (m_fileName.empty())
        {
            return S_OK;
        }
        const size_t bytes = (m_fileName.size() + 1) * sizeof(WCHAR);
        *ppszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (*ppszFileName == NULL)
        {
            return E_OUTOFMEMORY;
        }
        CopyMemory(*ppszFileName, m_fileName.c_str(), bytes);
        return S_OK;
    });
}

STDMETHODIMP CFileSinkFilter::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        if (m_State == State_Stopped)
        {
            std::vector<CFileSinkInputPin*> streams;
            for (CFileSinkInputPin* pPin : m_pins)
            {
                pPin->SetStream(pPin->IsConnected() ? static_cast<int>(streams.size()) : -1);
                if (pPin->IsConnected())
                {
                    streams.push_back(pPin);
                }
            }
            if (streams.empty())
            {
                return VFW_E_NOT_CONNECTED;
            }
            if (m_fileName.empty())
            {
                return E_UNEXPECTED;
            }
            CAutoLock write(&m_csWrite);
            m_streams = streams;
            m_hrWrite = S_OK;
            m_ended.assign(streams.size(), false);
            const HRESULT hr = OpenFile(m_fileName, m_streams);
            if (FAILED(hr))
            {
                m_streams.clear();
                return hr;
            }
            m_open = true;
        }
        const HRESULT hr = CBaseFilter::Pause();
        if (SUCCEEDED(hr))
        {
            m_completion.Paused();
        }
        return hr;
    });
}

STDMETHODIMP CFileSinkFilter::Run(REFERENCE_TIME tStart)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        const HRESULT hr = CBaseFilter::Run(tStart);
        if (FAILED(hr))
        {
            return hr;
        }
        m_completion.Running();
        return hr;
    });
}

STDMETHODIMP CFileSinkFilter::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        // The pins stop taking samples first; a sample being written finishes before the
        // file is closed.
        HRESULT hr = CBaseFilter::Stop();
        m_completion.Stopped();
        CAutoLock write(&m_csWrite);
        if (m_open)
        {
            m_open = false;
            const HRESULT hrClose = CloseFile(FAILED(m_hrWrite));
            if (SUCCEEDED(hr))
            {
                hr = FAILED(m_hrWrite) ? m_hrWrite : hrClose;
            }
        }
        m_streams.clear();
        return hr;
    });
}

void CFileSinkFilter::Fail(HRESULT hr)
{
    if (SUCCEEDED(m_hrWrite))
    {
        m_hrWrite = hr;
        NotifyEvent(EC_ERRORABORT, hr, 0);
    }
}

HRESULT CFileSinkFilter::ReceiveSample(CFileSinkInputPin* pPin, IMediaSample* pSample)
{
    CAutoLock write(&m_csWrite);
    if (!m_open || pPin->Stream() < 0)
    {
        return VFW_E_WRONG_STATE;
    }
    if (FAILED(m_hrWrite))
    {
        return m_hrWrite;
    }
    const HRESULT hr = WriteSample(pPin->Stream(), pSample);
    if (FAILED(hr))
    {
        Fail(hr);
    }
    return hr;
}

HRESULT CFileSinkFilter::EndOfStream(CFileSinkInputPin* pPin)
{
    CAutoLock write(&m_csWrite);
    if (!m_open || pPin->Stream() < 0)
    {
        return VFW_E_WRONG_STATE;
    }
    if (SUCCEEDED(m_hrWrite))
    {
        const HRESULT hr = StreamEnded(pPin->Stream());
        if (FAILED(hr))
        {
            Fail(hr);
        }
    }
    if (m_ended[pPin->Stream()])
    {
        return S_OK;
    }
    m_ended[pPin->Stream()] = true;
    if (std::find(m_ended.begin(), m_ended.end(), false) == m_ended.end())
    {
        m_completion.StreamsEnded();
    }
    return S_OK;
}
