/*
 * The sink owns its single input pin and the record that the pin fills from the streaming thread,
 * and tests read that record through copies. Two locks divide the work: m_csSamples guards the
 * list, and m_csFilter guards the connection and the seeking helper. State changes go to the base
 * class first and then to m_completion, which also hears of the end of the stream from the pin.
 */
#include "CTestRecordingSink.h"

#include <new>

#include "CTestRecordingPin.h"
#include "WaitUntil.h"

namespace {

// {65C36FCC-ED27-4021-9BAB-F6AEC757B1BF}
const CLSID CLSID_TestRecordingSink = {0x65c36fcc, 0xed27, 0x4021, {0x9b, 0xab, 0xf6, 0xae, 0xc7, 0x57, 0xb1, 0xbf}};

} // namespace

CTestRecordingSink* CTestRecordingSink::Create(const GUID& majortype, const GUID& subtype)
{
    HRESULT hr = S_OK;
    CTestRecordingSink* pSink =
        new (std::nothrow) CTestRecordingSink(NULL, CLSID_TestRecordingSink, majortype, subtype, &hr);
    if (pSink == NULL)
    {
        return NULL;
    }
    // The object exists but its set-up failed; nobody holds a reference yet, so it is deleted
    // directly.
    if (FAILED(hr))
    {
        delete pSink;
        return NULL;
    }
    pSink->NonDelegatingAddRef();
    return pSink;
}

CTestRecordingSink::CTestRecordingSink(LPUNKNOWN pUnk, REFCLSID clsid, const GUID& majortype, const GUID& subtype,
                                       HRESULT* phr)
    : CBaseFilter(NAME("Test recording sink"), pUnk, &m_csFilter, clsid), m_majortype(majortype), m_subtype(subtype),
      m_pPin(NULL), m_pPosition(NULL), m_endOfStreams(0), m_flushes(0), m_connections(0), m_blocking(false),
      m_receiveDelayMs(0), m_acceptedWidth(0), m_release(TRUE, phr), m_sampleHeld(FALSE, phr), m_completion(this)
{
    // The gate starts open, in step with m_blocking being false. It is a manual-reset event, so it
    // stays open until Reset, while m_sampleHeld resets itself after one wait.
    m_release.Set();
    m_pPin = new (std::nothrow) CTestRecordingPin(this, phr);
    if (m_pPin == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

CTestRecordingSink::~CTestRecordingSink()
{
    // Released before the pin is deleted, because the helper was created around that pin.
    if (m_pPosition != NULL)
    {
        m_pPosition->Release();
    }
    delete m_pPin;
}

STDMETHODIMP CTestRecordingSink::Stop()
{
    const HRESULT hr = CBaseFilter::Stop();
    m_completion.Stopped();
    return hr;
}

STDMETHODIMP CTestRecordingSink::Pause()
{
    const HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr))
    {
        // Reported only when the base class succeeded, unlike Stop, which reports in any case.
        m_completion.Paused();
    }
    return hr;
}

STDMETHODIMP CTestRecordingSink::Run(REFERENCE_TIME tStart)
{
    const HRESULT hr = CBaseFilter::Run(tStart);
    if (SUCCEEDED(hr))
    {
        m_completion.Running();
    }
    return hr;
}

STDMETHODIMP CTestRecordingSink::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMFilterMiscFlags)
    {
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    }
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition)
    {
        CAutoLock lock(&m_csFilter);
        if (m_pPosition == NULL)
        {
            // Made on the first query and kept until the sink is destroyed. It passes seeking
            // calls upstream through the input pin, and it is aggregated with the filter's owner,
            // so references to its interfaces count on the filter.
            const HRESULT hr = CreatePosPassThru(GetOwner(), TRUE, m_pPin, &m_pPosition);
            if (FAILED(hr))
            {
                *ppv = NULL;
                return hr;
            }
        }
        return m_pPosition->QueryInterface(riid, ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CTestRecordingSink::GetPin(int n)
{
    return n == 0 ? m_pPin : NULL;
}

IPin* CTestRecordingSink::InputPin()
{
    return m_pPin;
}

std::vector<TestSample> CTestRecordingSink::Samples()
{
    CAutoLock lock(&m_csSamples);
    return m_samples;
}

size_t CTestRecordingSink::SampleCount()
{
    CAutoLock lock(&m_csSamples);
    return m_samples.size();
}

TestSample CTestRecordingSink::LastSample()
{
    CAutoLock lock(&m_csSamples);
    // An empty list gives a default TestSample, so a caller that must tell the two apart checks
    // SampleCount.
    return m_samples.empty() ? TestSample() : m_samples.back();
}

bool CTestRecordingSink::WaitForSamples(size_t count, DWORD timeoutMs)
{
    // The count is the total in the list, not the number of new arrivals: with 3 samples recorded,
    // waiting for two more means asking for 5.
    return WaitUntil([&] { return SampleCount() >= count; }, timeoutMs);
}

void CTestRecordingSink::ClearSamples()
{
    CAutoLock lock(&m_csSamples);
    // Only the samples go; the counts of flushes, connections and ends of stream stay.
    m_samples.clear();
}

void CTestRecordingSink::SetBlocking(bool blocking)
{
    m_blocking = blocking;
    if (blocking)
    {
        m_release.Reset();
    }
    else
    {
        // Also wakes a sample already held in Receive, which is then recorded unless the pin is
        // flushing or stopped.
        m_release.Set();
    }
}

CMediaType CTestRecordingSink::ConnectedType()
{
    CAutoLock lock(&m_csFilter);
    return m_pPin->CurrentMediaType();
}

BITMAPINFOHEADER CTestRecordingSink::ConnectedHeader()
{
    BITMAPINFOHEADER bih = {};
    CAutoLock lock(&m_csFilter);
    const CMediaType& mt = m_pPin->CurrentMediaType();
    // The header stays all zero when the pin is unconnected or its format is not a complete
    // VIDEOINFOHEADER, so a width of 0 can mean that there is no video type.
    if (m_pPin->IsConnected() && IsEqualGUID(*mt.FormatType(), FORMAT_VideoInfo) &&
        mt.FormatLength() >= sizeof(VIDEOINFOHEADER))
    {
        bih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->bmiHeader;
    }
    return bih;
}
