/*
 * Ends a DirectShow graph with a one-pin filter that stores what it is sent, for a test to
 * inspect. The streaming thread enters through the pin's Receive, which appends to the sink's
 * lists and sets an event; the test thread takes copies or blocks in WaitForSamples. One lock
 * guards the stored samples and another the filter's state, so copying results does not hold up a
 * state change.
 */
#include "CVideoSink.h"

#include <new>

namespace {
const CLSID CLSID_TestVideoSink = {0x5e1d3c2a, 0x7b4f, 0x4c61, {0x9a, 0x2e, 0x31, 0x6b, 0x0d, 0x8f, 0x44, 0x12}};
}

class CVideoSinkPin : public CBaseInputPin
{
public:
    CVideoSinkPin(CVideoSink* pSink, HRESULT* phr)
        : CBaseInputPin(NAME("Video sink input"), pSink, &pSink->m_csFilter, phr, L"Input"), m_pSink(pSink)
    {
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        // The length is tested before the cast, since a shorter format block would be read past
        // its end.
        if (*pmt->Type() != MEDIATYPE_Video || *pmt->FormatType() != FORMAT_VideoInfo ||
            pmt->FormatLength() < sizeof(VIDEOINFOHEADER))
            return VFW_E_TYPE_NOT_ACCEPTED;
        const LONG width = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader.biWidth;
        if (m_pSink->m_acceptWidth != 0 && width != m_pSink->m_acceptWidth)
            return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }

    STDMETHODIMP Receive(IMediaSample* pSample) override
    {
        // The base call checks the pin's state; S_FALSE, as during a flush, goes back to the
        // caller with the sample unrecorded.
        HRESULT hr = CBaseInputPin::Receive(pSample);
        if (hr != S_OK)
            return hr;
        // Sleeps on the delivering thread before taking the lock, so the source is held back but
        // readers are not.
        if (m_pSink->m_delayMs != 0)
            Sleep(m_pSink->m_delayMs);
        SinkSample s = {};
        pSample->GetTime(&s.start, &s.stop);
        pSample->GetMediaTime(&s.mediaStart, &s.mediaStop);
        s.discontinuity = pSample->IsDiscontinuity() == S_OK;
        s.sync = pSample->IsSyncPoint() == S_OK;
        BYTE* pData = NULL;
        pSample->GetPointer(&pData);
        CAutoLock lock(&m_pSink->m_csSamples);
        m_pSink->m_samples.push_back(s);
        if (pData != NULL)
            m_pSink->m_lastFrame.assign(pData, pData + pSample->GetActualDataLength());
        SetEvent(m_pSink->m_hArrived);
        return S_OK;
    }

    STDMETHODIMP EndOfStream() override
    {
        InterlockedIncrement(&m_pSink->m_endOfStreams);
        return S_OK;
    }

private:
    CVideoSink* m_pSink;
};

CVideoSink* CVideoSink::Create()
{
    HRESULT hr = S_OK;
    CVideoSink* p = new (std::nothrow) CVideoSink(&hr);
    if (p == NULL)
        return NULL;
    if (FAILED(hr))
    {
        delete p;
        return NULL;
    }
    // A new base filter has a count of zero, which is why the failure path deletes it directly.
    // This reference belongs to the caller.
    p->NonDelegatingAddRef();
    return p;
}

CVideoSink::CVideoSink(HRESULT* phr)
    : CBaseFilter(NAME("Video sink"), NULL, &m_csFilter, CLSID_TestVideoSink), m_pPin(NULL),
      m_hArrived(CreateEvent(NULL, FALSE, FALSE, NULL)), m_acceptWidth(0), m_delayMs(0), m_endOfStreams(0)
{
    m_pPin = new (std::nothrow) CVideoSinkPin(this, phr);
    if (m_pPin == NULL)
        *phr = E_OUTOFMEMORY;
}

CVideoSink::~CVideoSink()
{
    delete m_pPin;
    CloseHandle(m_hArrived);
}

CBasePin* CVideoSink::GetPin(int n)
{
    return n == 0 ? m_pPin : NULL;
}

IPin* CVideoSink::InputPin()
{
    return m_pPin;
}

std::vector<SinkSample> CVideoSink::Samples()
{
    CAutoLock lock(&m_csSamples);
    return m_samples;
}

std::vector<BYTE> CVideoSink::LastFrame()
{
    CAutoLock lock(&m_csSamples);
    return m_lastFrame;
}

BITMAPINFOHEADER CVideoSink::ConnectedHeader()
{
    BITMAPINFOHEADER bih = {};
    CAutoLock lock(&m_csFilter);
    const CMediaType& mt = m_pPin->CurrentMediaType();
    if (m_pPin->IsConnected() && mt.FormatLength() >= sizeof(VIDEOINFOHEADER))
        bih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->bmiHeader;
    return bih;
}

void CVideoSink::ClearSamples()
{
    CAutoLock lock(&m_csSamples);
    m_samples.clear();
    m_lastFrame.clear();
}

bool CVideoSink::WaitForSamples(size_t count, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        {
            CAutoLock lock(&m_csSamples);
            if (m_samples.size() >= count)
                return true;
        }
        // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 gives 32.
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms)
            return false;
        // The event resets itself and may still be set from an earlier sample, so waking proves
        // nothing and the loop counts again. With ms 10000 and 3000 spent, this waits at most
        // 7000.
        WaitForSingleObject(m_hArrived, ms - spent);
    }
}
