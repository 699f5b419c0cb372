#include "CTestRecordingSink.h"

namespace {

// {65C36FCC-ED27-4021-9BAB-F6AEC757B1BF}
const CLSID CLSID_TestRecordingSink = {0x65c36fcc, 0xed27, 0x4021, {0x9b, 0xab, 0xf6, 0xae, 0xc7, 0x57, 0xb1, 0xbf}};

} // namespace

class CTestRecordingPin : public CBaseInputPin {
public:
    CTestRecordingPin(CTestRecordingSink *pSink, HRESULT *phr)
        : CBaseInputPin(NAME("Recording pin"), pSink, &pSink->m_csFilter, phr, L"In"), m_pSink(pSink)
    {
    }

    HRESULT CheckMediaType(const CMediaType *) override { return S_OK; }

    STDMETHODIMP Receive(IMediaSample *pSample) override
    {
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK) {
            return hr;
        }
        BYTE *p = NULL;
        pSample->GetPointer(&p);
        RecordedSample s;
        s.data.assign(p, p + pSample->GetActualDataLength());
        s.sync = pSample->IsSyncPoint() == S_OK;
        s.start = s.stop = -1;
        pSample->GetTime(&s.start, &s.stop);
        CAutoLock lock(&m_pSink->m_csSamples);
        m_pSink->m_samples.push_back(std::move(s));
        return S_OK;
    }

    STDMETHODIMP EndOfStream() override
    {
        m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0);
        return S_OK;
    }

private:
    CTestRecordingSink *m_pSink;
};

CTestRecordingSink *CTestRecordingSink::Create()
{
    CTestRecordingSink *p = new CTestRecordingSink();
    p->NonDelegatingAddRef();
    return p;
}

CTestRecordingSink::CTestRecordingSink() : CBaseFilter(NAME("Recording sink"), NULL, &m_csFilter, CLSID_TestRecordingSink)
{
    HRESULT hr = S_OK;
    m_pPin = new CTestRecordingPin(this, &hr);
}

CTestRecordingSink::~CTestRecordingSink()
{
    delete m_pPin;
}

STDMETHODIMP CTestRecordingSink::NonDelegatingQueryInterface(REFIID riid, void **ppv)
{
    if (riid == IID_IAMFilterMiscFlags) {
        return GetInterface(static_cast<IAMFilterMiscFlags *>(this), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin *CTestRecordingSink::GetPin(int n)
{
    return n == 0 ? m_pPin : NULL;
}

std::vector<RecordedSample> CTestRecordingSink::Samples()
{
    CAutoLock lock(&m_csSamples);
    return m_samples;
}

CMediaType CTestRecordingSink::ConnectedType()
{
    CAutoLock lock(&m_csFilter);
    return m_pPin->CurrentMediaType();
}
