/*
 * Implements a renderer that stores what reaches it instead of playing it. Each sample the input
 * pin accepts becomes a record with copied bytes, appended to the filter's list under m_csSamples,
 * and readers get copies made under that same lock. Create hands out the filter with one reference
 * that the caller must release.
 */
#include "CCollectSink.h"

#include <new>

namespace {

// {8D3A0102-5E7B-4C1A-9F00-4B6F5A7E0001}
const CLSID CLSID_CollectSink = {0x8D3A0102, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};

}  // namespace

class CCollectSinkInputPin : public CBaseInputPin {
public:
    CCollectSinkInputPin(CCollectSink *pSink, HRESULT *phr)
        : CBaseInputPin(NAME("Collect sink input"), pSink, &pSink->m_csFilter, phr, L"Input"), m_pSink(pSink)
    {
    }

    HRESULT CheckMediaType(const CMediaType *pmt) override
    {
        return IsEqualGUID(*pmt->Type(), MEDIATYPE_Audio) ? S_OK : S_FALSE;
    }

    STDMETHODIMP Receive(IMediaSample *pSample) override
    {
        // The base class refuses samples while stopped or flushing; S_FALSE is a success code, so
        // the test is against S_OK and such samples are not recorded.
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK) {
            return hr;
        }
        CollectedSample record = {};
        pSample->GetTime(&record.start, &record.stop);
        record.discontinuity = pSample->IsDiscontinuity() == S_OK;
        record.sync = pSample->IsSyncPoint() == S_OK;
        BYTE *pData = NULL;
        if (SUCCEEDED(pSample->GetPointer(&pData))) {
            // The bytes are copied because the upstream filter may reuse the buffer once this call
            // has returned.
            record.data.assign(pData, pData + pSample->GetActualDataLength());
        }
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
        // The count is read without m_csSamples, so it is raised with an interlocked operation.
        InterlockedIncrement(&m_pSink->m_endOfStreams);
        return m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0);
    }

private:
    CCollectSink *m_pSink;
};

CCollectSink *CCollectSink::Create()
{
    HRESULT hr = S_OK;
    CCollectSink *pSink = new (std::nothrow) CCollectSink(&hr);
    if (pSink != NULL && FAILED(hr)) {
        delete pSink;
        return NULL;
    }
    if (pSink != NULL) {
        // A new base class object starts with a count of zero; this is the caller's reference.
        pSink->NonDelegatingAddRef();
    }
    return pSink;
}

CCollectSink::CCollectSink(HRESULT *phr)
    : CBaseFilter(NAME("Collect sink"), NULL, &m_csFilter, CLSID_CollectSink),
      m_pInput(NULL),
      m_pPosition(NULL),
      m_endOfStreams(0)
{
    m_pInput = new (std::nothrow) CCollectSinkInputPin(this, phr);
    if (m_pInput == NULL) {
        *phr = E_OUTOFMEMORY;
    }
}

CCollectSink::~CCollectSink()
{
    // The pass-through was made with m_pInput, so it goes before the pin is deleted.
    if (m_pPosition != NULL) {
        m_pPosition->Release();
    }
    delete m_pInput;
}

STDMETHODIMP CCollectSink::NonDelegatingQueryInterface(REFIID riid, void **ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMFilterMiscFlags) {
        return GetInterface(static_cast<IAMFilterMiscFlags *>(this), ppv);
    }
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        CAutoLock lock(&m_csFilter);
        // Made on the first request and kept; m_csFilter stops two callers from each creating one.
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

CBasePin *CCollectSink::GetPin(int n)
{
    return n == 0 ? m_pInput : NULL;
}

std::vector<CollectedSample> CCollectSink::Samples()
{
    CAutoLock lock(&m_csSamples);
    return m_samples;
}

std::vector<BYTE> CCollectSink::Data()
{
    CAutoLock lock(&m_csSamples);
    std::vector<BYTE> data;
    for (const CollectedSample &s : m_samples) {
        data.insert(data.end(), s.data.begin(), s.data.end());
    }
    return data;
}
