/*
 * Copies samples from a plain input pin to a CDynamicOutputPin. Receive lets the base class check
 * the sample, then the filter's Deliver copies it into an output buffer while the output pin is
 * marked as in use. m_csFilter guards state changes and flushes, m_csReceive the streaming calls;
 * Stop takes them in that order. The stop event is set while the filter is stopped and is handed
 * to the output pin when the filter joins a graph.
 */
#include "CTestDynamicTransform.h"

#include <new>

#include "TestIds.h"

// The output side takes and offers exactly the input's current type, so it can connect only after
// the input has.
class CTestDynamicOutputPin : public CDynamicOutputPin
{
public:
    CTestDynamicOutputPin(CTestDynamicTransform* pFilter, HRESULT* phr)
        : CDynamicOutputPin(NAME("Test dynamic output"), pFilter, &pFilter->m_csFilter, phr, L"Output"),
          m_pTransform(pFilter), m_pPosition(NULL)
    {
    }

    ~CTestDynamicOutputPin() override
    {
        if (m_pPosition != NULL)
        {
            m_pPosition->Release();
        }
    }

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;

private:
    CTestDynamicTransform* m_pTransform;
    // Pass-through object for seeking, NULL until the first query for it; the pin holds one
    // reference, released in the destructor.
    LPUNKNOWN m_pPosition;
};

class CTestDynamicInputPin : public CBaseInputPin
{
public:
    CTestDynamicInputPin(CTestDynamicTransform* pFilter, HRESULT* phr)
        : CBaseInputPin(NAME("Test dynamic input"), pFilter, &pFilter->m_csFilter, phr, L"Input"), m_pTransform(pFilter)
    {
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        const bool rgb24 = IsEqualGUID(*pmt->Type(), MEDIATYPE_Video) &&
                           IsEqualGUID(*pmt->Subtype(), MEDIASUBTYPE_RGB24) &&
                           IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo);
        return rgb24 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    // The base class calls this from Receive, and EndOfStream calls it too, so without a connected
    // output both end in VFW_E_NOT_CONNECTED before the output pin is touched.
    HRESULT CheckStreaming() override
    {
        if (!m_pTransform->m_pOutput->IsConnected())
        {
            return VFW_E_NOT_CONNECTED;
        }
        return CBaseInputPin::CheckStreaming();
    }

    STDMETHODIMP Receive(IMediaSample* pSample) override
    {
        return GuardedCall([&]() -> HRESULT {
            // Held for the whole delivery, which is what lets Stop wait for a sample in progress.
            CAutoLock lock(&m_pTransform->m_csReceive);
            const HRESULT hr = CBaseInputPin::Receive(pSample);
            // Compared with S_OK rather than tested by FAILED: while flushing the base class
            // answers S_FALSE, and such a sample must not go downstream.
            if (hr != S_OK)
            {
                return hr;
            }
            return m_pTransform->Deliver(pSample);
        });
    }

    STDMETHODIMP EndOfStream() override
    {
        CAutoLock lock(&m_pTransform->m_csReceive);
        HRESULT hr = CheckStreaming();
        if (hr != S_OK)
        {
            return hr;
        }
        CTestDynamicOutputPin* pOutput = m_pTransform->m_pOutput;
        // Each successful start needs its StopUsingOutputPin, or a later attempt to block the pin
        // for a reconnection would keep waiting for this user to finish.
        hr = pOutput->StartUsingOutputPin();
        if (FAILED(hr))
        {
            return hr;
        }
        hr = pOutput->DeliverEndOfStream();
        pOutput->StopUsingOutputPin();
        return hr;
    }

    STDMETHODIMP BeginFlush() override
    {
        // Takes m_csFilter and not m_csReceive: a Receive blocked downstream holds m_csReceive,
        // and this flush is what frees it. The input is marked as flushing first, so no new sample
        // slips in behind the flush.
        CAutoLock lock(&m_pTransform->m_csFilter);
        CBaseInputPin::BeginFlush();
        return m_pTransform->m_pOutput->DeliverBeginFlush();
    }

    STDMETHODIMP EndFlush() override
    {
        CAutoLock lock(&m_pTransform->m_csFilter);
        // The reverse of BeginFlush: downstream leaves its flush before the input accepts samples
        // again, so the first new sample does not meet a pin that is still flushing.
        const HRESULT hr = m_pTransform->m_pOutput->DeliverEndFlush();
        CBaseInputPin::EndFlush();
        return hr;
    }

    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override
    {
        CBasePin::NewSegment(tStart, tStop, dRate);
        return m_pTransform->m_pOutput->DeliverNewSegment(tStart, tStop, dRate);
    }

    HRESULT BreakConnect() override
    {
        // The output follows the input: without input it has nothing to give.
        CTestDynamicOutputPin* pOutput = m_pTransform->m_pOutput;
        if (pOutput->IsConnected())
        {
            // IPin::Disconnect breaks one end only, so both ends are called. The peer goes first,
            // because the pin's own Disconnect drops the pointer that GetConnected returns.
            pOutput->GetConnected()->Disconnect();
            pOutput->Disconnect();
        }
        return CBaseInputPin::BreakConnect();
    }

private:
    CTestDynamicTransform* m_pTransform;
};

STDMETHODIMP CTestDynamicOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition)
    {
        // The lock keeps two simultaneous queries from each creating a pass-through object.
        CAutoLock lock(m_pLock);
        if (m_pPosition == NULL)
        {
            // The object forwards seeking calls through the input pin to the filter upstream. It
            // is kept, so later queries for either interface reach the same one.
            const HRESULT hr = CreatePosPassThru(GetOwner(), FALSE, m_pTransform->m_pInput, &m_pPosition);
            if (FAILED(hr))
            {
                *ppv = NULL;
                return hr;
            }
        }
        return m_pPosition->QueryInterface(riid, ppv);
    }
    return CDynamicOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTestDynamicOutputPin::CheckMediaType(const CMediaType* pmt)
{
    CTestDynamicInputPin* pInput = m_pTransform->m_pInput;
    if (!pInput->IsConnected())
    {
        return E_INVALIDARG;
    }
    // S_FALSE refuses the type as well, since the base class takes S_OK alone as acceptance.
    return *pmt == pInput->CurrentMediaType() ? S_OK : S_FALSE;
}

HRESULT CTestDynamicOutputPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    CTestDynamicInputPin* pInput = m_pTransform->m_pInput;
    // The connection is tested before the sign of the position: with an unconnected input even
    // position -1 gives VFW_S_NO_MORE_ITEMS, with a connected one it gives E_INVALIDARG.
    if (!pInput->IsConnected() || iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    return pmt->Set(pInput->CurrentMediaType());
}

HRESULT CTestDynamicOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestAllocatorBuffers(pAlloc, pRequest, 1, static_cast<long>(m_mt.GetSampleSize()));
}

CUnknown* CALLBACK CTestDynamicTransform::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CTestDynamicTransform* pFilter = new (std::nothrow) CTestDynamicTransform(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return static_cast<CBaseFilter*>(pFilter);
}

CTestDynamicTransform::CTestDynamicTransform(LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseFilter(NAME("Test dynamic transform"), pUnk, &m_csFilter, CLSID_TestDynamicTransform),
      m_stopEvent(TRUE, phr), m_pInput(NULL), m_pOutput(NULL), m_copied(0)
{
    // A new filter is stopped, so the manual-reset event starts out set; Pause clears it.
    m_stopEvent.Set();
    m_pInput = new (std::nothrow) CTestDynamicInputPin(this, phr);
    m_pOutput = new (std::nothrow) CTestDynamicOutputPin(this, phr);
    // A missing pin is reported through phr while the object itself lives on; the destructor
    // copes, as deleting NULL does nothing.
    if (m_pInput == NULL || m_pOutput == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

CTestDynamicTransform::~CTestDynamicTransform()
{
    delete m_pInput;
    delete m_pOutput;
}

CBasePin* CTestDynamicTransform::GetPin(int n)
{
    if (n == 0)
    {
        return m_pInput;
    }
    return n == 1 ? m_pOutput : NULL;
}

STDMETHODIMP CTestDynamicTransform::Stop()
{
    CAutoLock lock(&m_csFilter);
    // Set before the state check and before waiting on m_csReceive: a streaming thread that waits
    // in StartUsingOutputPin for a blocked pin holds m_csReceive, and this event wakes it.
    m_stopEvent.Set();
    if (m_State == State_Stopped)
    {
        return S_OK;
    }
    if (m_pInput->IsConnected())
    {
        m_pInput->Inactive();
    }
    {
        // Wait for a Receive in progress before stopping the output.
        CAutoLock lockReceive(&m_csReceive);
        if (m_pOutput->IsConnected())
        {
            m_pOutput->Inactive();
        }
    }
    m_State = State_Stopped;
    return S_OK;
}

STDMETHODIMP CTestDynamicTransform::Pause()
{
    CAutoLock lock(&m_csFilter);
    // Cleared before the base class activates the pins, so that streaming does not start against a
    // stop event that is still set.
    m_stopEvent.Reset();
    return CBaseFilter::Pause();
}

STDMETHODIMP CTestDynamicTransform::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    CAutoLock lock(&m_csFilter);
    if (pGraph == NULL)
    {
        // The pin must forget the graph's interface before the filter leaves, since it holds that
        // pointer without a reference.
        m_pOutput->SetConfigInfo(NULL, NULL);
        return CBaseFilter::JoinFilterGraph(NULL, pName);
    }
    IGraphConfig* pConfig = NULL;
    HRESULT hr = pGraph->QueryInterface(IID_IGraphConfig, reinterpret_cast<void**>(&pConfig));
    // Asked before joining, so a graph without IGraphConfig is refused with the filter still
    // outside it.
    if (FAILED(hr))
    {
        return hr;
    }
    hr = CBaseFilter::JoinFilterGraph(pGraph, pName);
    if (SUCCEEDED(hr))
    {
        // The graph owns the filter: the pin keeps no reference on the graph.
        m_pOutput->SetConfigInfo(pConfig, m_stopEvent);
    }
    // Gives back the reference from QueryInterface, whether the join succeeded or not.
    pConfig->Release();
    return hr;
}

// Called by the input pin's Receive under m_csReceive, after the base class has accepted the
// sample. The output pin stays marked as in use from the buffer request to the delivery, and is
// released on a failed request too.
HRESULT CTestDynamicTransform::Deliver(IMediaSample* pSample)
{
    HRESULT hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
    {
        return hr;
    }
    IMediaSample* pOut = NULL;
    hr = m_pOutput->GetDeliveryBuffer(&pOut, NULL, NULL, 0);
    if (SUCCEEDED(hr))
    {
        BYTE* pSrc = NULL;
        BYTE* pDst = NULL;
        pSample->GetPointer(&pSrc);
        pOut->GetPointer(&pDst);
        const long length = pSample->GetActualDataLength();
        // Copies the smaller of data and buffer: 100 bytes into a 60-byte buffer become 60, and
        // the output sample reports 60.
        const long copy = length < pOut->GetSize() ? length : pOut->GetSize();
        CopyMemory(pDst, pSrc, copy);
        pOut->SetActualDataLength(copy);
        // CBaseInputPin::Receive filled these properties for the current sample, so they are valid
        // only after that call.
        const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
        REFERENCE_TIME tStart = pProps->tStart;
        REFERENCE_TIME tStop = pProps->tStop;
        if (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID)
        {
            pOut->SetTime(&tStart, &tStop);
        }
        pOut->SetSyncPoint((pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT) != 0);
        pOut->SetDiscontinuity((pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) != 0);
        hr = m_pOutput->Deliver(pOut);
        pOut->Release();
        // Counts samples that got a buffer, whatever the delivery answered.
        InterlockedIncrement(&m_copied);
    }
    m_pOutput->StopUsingOutputPin();
    return hr;
}
