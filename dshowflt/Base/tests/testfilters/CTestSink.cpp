#include "CTestSink.h"

#include <new>

#include "TestIds.h"

class CTestSinkInputPin : public CBaseInputPin {
public:
    CTestSinkInputPin(CTestSink *pSink, HRESULT *phr)
        : CBaseInputPin(NAME("Test sink input"), pSink, &pSink->m_csFilter, phr, L"Input"), m_pSink(pSink)
    {
    }

    HRESULT CheckMediaType(const CMediaType *pmt) override
    {
        return IsEqualGUID(*pmt->Type(), MEDIATYPE_Video) ? S_OK : S_FALSE;
    }

    STDMETHODIMP Receive(IMediaSample *pSample) override
    {
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK) {
            return hr;
        }
        if (m_pSink->m_blocking) {
            m_pSink->m_sampleHeld.Set();
            m_pSink->m_release.Wait();
            if (IsFlushing() || IsStopped()) {
                return S_FALSE;
            }
        }
        TestSampleRecord record = {};
        BYTE *pData = NULL;
        if (SUCCEEDED(pSample->GetPointer(&pData)) && pSample->GetActualDataLength() >= 4) {
            CopyMemory(&record.frame, pData, sizeof(record.frame));
        }
        pSample->GetTime(&record.start, &record.stop);
        record.sync = pSample->IsSyncPoint() == S_OK;
        record.discontinuity = pSample->IsDiscontinuity() == S_OK;
        CAutoLock lock(&m_pSink->m_csSamples);
        m_pSink->m_samples.push_back(record);
        return S_OK;
    }

    STDMETHODIMP EndOfStream() override
    {
        const HRESULT hr = CheckStreaming();
        if (hr != S_OK) {
            return hr;
        }
        InterlockedIncrement(&m_pSink->m_endOfStreams);
        return m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0);
    }

    STDMETHODIMP BeginFlush() override
    {
        CBaseInputPin::BeginFlush();
        InterlockedIncrement(&m_pSink->m_flushes);
        m_pSink->m_release.Set();
        return S_OK;
    }

    STDMETHODIMP EndFlush() override
    {
        if (m_pSink->m_blocking) {
            m_pSink->m_release.Reset();
        }
        return CBaseInputPin::EndFlush();
    }

    HRESULT Active() override
    {
        if (m_pSink->m_blocking) {
            m_pSink->m_release.Reset();
        }
        return CBaseInputPin::Active();
    }

    HRESULT Inactive() override
    {
        m_pSink->m_release.Set();
        return CBaseInputPin::Inactive();
    }

private:
    CTestSink *m_pSink;
};

CUnknown *CALLBACK CTestSink::CreateInstance(LPUNKNOWN pUnk, HRESULT *phr)
{
    CTestSink *pSink = new (std::nothrow) CTestSink(pUnk, phr);
    if (pSink == NULL) {
        *phr = E_OUTOFMEMORY;
    }
    return pSink;
}

CTestSink::CTestSink(LPUNKNOWN pUnk, HRESULT *phr)
    : CBaseFilter(NAME("Test sink"), pUnk, &m_csFilter, CLSID_TestSink),
      m_pInput(NULL),
      m_pPosition(NULL),
      m_blocking(false),
      m_release(TRUE, phr),
      m_sampleHeld(FALSE, phr),
      m_flushes(0),
      m_endOfStreams(0)
{
    m_release.Set();
    m_pInput = new (std::nothrow) CTestSinkInputPin(this, phr);
    if (m_pInput == NULL) {
        *phr = E_OUTOFMEMORY;
    }
}

CTestSink::~CTestSink()
{
    if (m_pPosition != NULL) {
        m_pPosition->Release();
    }
    delete m_pInput;
}

STDMETHODIMP CTestSink::NonDelegatingQueryInterface(REFIID riid, void **ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMFilterMiscFlags) {
        return GetInterface(static_cast<IAMFilterMiscFlags *>(this), ppv);
    }
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        CAutoLock lock(&m_csFilter);
        if (m_pPosition == NULL) {
            const HRESULT hr = CreatePosPassThru(GetOwner(), TRUE, m_pInput, &m_pPosition);
            if (FAILED(hr)) {
                *ppv = NULL;
                return hr;
            }
        }
        return m_pPosition->QueryInterface(riid, ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin *CTestSink::GetPin(int n)
{
    return n == 0 ? m_pInput : NULL;
}

std::vector<TestSampleRecord> CTestSink::Samples()
{
    CAutoLock lock(&m_csSamples);
    return m_samples;
}

void CTestSink::ClearSamples()
{
    CAutoLock lock(&m_csSamples);
    m_samples.clear();
}

void CTestSink::SetBlocking(bool blocking)
{
    m_blocking = blocking;
    if (blocking) {
        m_release.Reset();
    } else {
        m_release.Set();
    }
}
