/*
 * Accepts one video subtype on a single input pin and keeps a copy of each sample that arrives,
 * for a test to read back. Samples come in through Receive on the upstream filter's thread and are
 * appended under m_csSamples; Samples copies the list out under the same lock, so it can be called
 * while the graph runs. The list only grows, so a second run of the same graph adds to what the
 * first one recorded.
 */
#include "CScrTestSink.h"

#include <new>

namespace
{
// {6C2F0A02-4D1B-4E6A-9B3C-5A7E2D0C1F01}
const CLSID CLSID_ScrTestSink = {0x6C2F0A02, 0x4D1B, 0x4E6A, {0x9B, 0x3C, 0x5A, 0x7E, 0x2D, 0x0C, 0x1F, 0x01}};
} // namespace

class CScrTestSinkInputPin : public CBaseInputPin
{
public:
    CScrTestSinkInputPin(CScrTestSink* pSink, HRESULT* phr)
        : CBaseInputPin(NAME("KSCR test sink input"), pSink, &pSink->m_csFilter, phr, L"Input"), m_pSink(pSink)
    {
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        return *pmt->Type() == MEDIATYPE_Video && *pmt->Subtype() == m_pSink->m_subtype ? S_OK : S_FALSE;
    }

    STDMETHODIMP Receive(IMediaSample* pSample) override
    {
        // The base class checks the pin's state and reads the sample's properties. It answers
        // S_FALSE during a flush, which is no failure code, so the test is against S_OK to keep
        // flushed samples out.
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK)
            return hr;
        BYTE* pData = NULL;
        hr = pSample->GetPointer(&pData);
        if (FAILED(hr))
            return hr;
        ScrTestSample record{std::vector<BYTE>(pData, pData + pSample->GetActualDataLength()),
                             pSample->IsSyncPoint() == S_OK};
        CAutoLock lock(&m_pSink->m_csSamples);
        m_pSink->m_samples.push_back(std::move(record));
        return S_OK;
    }

    STDMETHODIMP EndOfStream() override
    {
        const HRESULT hr = CheckStreaming();
        if (hr != S_OK)
            return hr;
        // The graph waits for EC_COMPLETE from each renderer, so without this event the run would
        // not be reported as finished.
        return m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0);
    }

private:
    CScrTestSink* m_pSink;
};

CScrTestSink* CScrTestSink::Create(const GUID& subtype)
{
    HRESULT hr = S_OK;
    CScrTestSink* pSink = new (std::nothrow) CScrTestSink(subtype, &hr);
    if (pSink == NULL || FAILED(hr))
    {
        delete pSink;
        return NULL;
    }
    // Base objects start with a count of zero, so this makes the caller's one reference.
    pSink->AddRef();
    return pSink;
}

CScrTestSink::CScrTestSink(const GUID& subtype, HRESULT* phr)
    : CBaseFilter(NAME("KSCR test sink"), NULL, &m_csFilter, CLSID_ScrTestSink, phr),
      m_subtype(subtype),
      m_pInput(new (std::nothrow) CScrTestSinkInputPin(this, phr))
{
    if (m_pInput == NULL)
        *phr = E_OUTOFMEMORY;
}

CScrTestSink::~CScrTestSink()
{
    delete m_pInput;
}

STDMETHODIMP CScrTestSink::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CScrTestSink::GetPin(int n)
{
    return n == 0 ? m_pInput : NULL;
}

std::vector<ScrTestSample> CScrTestSink::Samples()
{
    CAutoLock lock(&m_csSamples);
    return m_samples;
}

CMediaType CScrTestSink::ConnectionType()
{
    CAutoLock lock(&m_csFilter);
    return m_pInput->CurrentMediaType();
}
