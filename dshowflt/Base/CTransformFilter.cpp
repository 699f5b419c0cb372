/*
 * Connects one input pin and one output pin through a Transform that derived classes supply. Each
 * media sample arriving at Receive gets an output buffer with its properties copied, is
 * transformed and is delivered downstream within the same call. Pause and Stop switch streaming on
 * and off around that path. m_csFilter guards the state and the pins, m_csReceive the streaming
 * work; where both are needed, m_csFilter is taken first.
 */
#include "CTransformFilter.h"

#include <new>

#include "CAutoLock.h"
#include "CTransformInputPin.h"
#include "CTransformOutputPin.h"
#include "GuardedCall.h"

CTransformFilter::CTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid), m_bEOSDelivered(FALSE), m_bSampleSkipped(FALSE),
      m_bQualityChanged(FALSE), m_pInput(NULL), m_pOutput(NULL)
{
}

CTransformFilter::~CTransformFilter()
{
    delete m_pInput;
    delete m_pOutput;
}

int CTransformFilter::GetPinCount()
{
    return 2;
}

// The first call, whatever its index, makes both pins or neither. Other methods rely on this: once
// m_pInput is set, m_pOutput is set too. Both constructors report through the same hr, which is
// checked after the second. The pin is returned without an added reference.
CBasePin* CTransformFilter::GetPin(int n)
{
    CAutoLock lock(&m_csFilter);
    if (m_pInput == NULL)
    {
        HRESULT hr = S_OK;
        m_pInput = new (std::nothrow) CTransformInputPin(NAME("Transform input pin"), this, &hr, L"XForm In");
        if (m_pInput == NULL)
        {
            return NULL;
        }
        m_pOutput = NewOutputPin(&hr);
        if (m_pOutput == NULL || FAILED(hr))
        {
            delete m_pInput;
            m_pInput = NULL;
            delete m_pOutput;
            m_pOutput = NULL;
            return NULL;
        }
    }
    if (n == 0)
    {
        return m_pInput;
    }
    if (n == 1)
    {
        return m_pOutput;
    }
    return NULL;
}

// The identifiers are "In" and "Out", compared with case, and not the pin names "XForm In" and
// "XForm Out". A NULL from GetPin can only mean here that the pins could not be made, hence
// E_OUTOFMEMORY.
STDMETHODIMP CTransformFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    CheckPointer(ppPin, E_POINTER);
    *ppPin = NULL;
    CheckPointer(Id, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CBasePin* pPin = NULL;
        if (lstrcmpW(Id, L"In") == 0)
        {
            pPin = GetPin(0);
        }
        else if (lstrcmpW(Id, L"Out") == 0)
        {
            pPin = GetPin(1);
        }
        else
        {
            return VFW_E_NOT_FOUND;
        }
        if (pPin == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *ppPin = pPin;
        pPin->AddRef();
        return S_OK;
    });
}

STDMETHODIMP CTransformFilter::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        if (m_State == State_Stopped)
        {
            return S_OK;
        }
        // With a side unconnected, Pause never called StartStreaming, so there is no streaming to
        // stop and only the state changes.
        if (m_pInput == NULL || !m_pInput->IsConnected() || !m_pOutput->IsConnected())
        {
            m_State = State_Stopped;
            m_bEOSDelivered = FALSE;
            return S_OK;
        }
        // The input stops taking samples first; then, once a Receive in progress has
        // finished, the output and the streaming work stop.
        m_pInput->Inactive();
        CAutoLock lockReceive(&m_csReceive);
        m_pOutput->Inactive();
        const HRESULT hr = StopStreaming();
        // If StopStreaming fails, the filter keeps its state. Clearing m_bEOSDelivered lets the
        // next Pause without input send end of stream again.
        if (SUCCEEDED(hr))
        {
            m_State = State_Stopped;
            m_bEOSDelivered = FALSE;
        }
        return hr;
    });
}

STDMETHODIMP CTransformFilter::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        HRESULT hr = S_OK;
        if (m_State == State_Paused)
        {
            // Nothing to do.
        }
        else if (m_pInput == NULL || !m_pInput->IsConnected())
        {
            // Without input the stream is over before it starts.
            if (m_pOutput != NULL && !m_bEOSDelivered)
            {
                m_pOutput->DeliverEndOfStream();
                m_bEOSDelivered = TRUE;
            }
            m_State = State_Paused;
        }
        else if (!m_pOutput->IsConnected())
        {
            m_State = State_Paused;
        }
        else
        {
            // StartStreaming runs only when coming from stopped, not on the way back from running.
            // It precedes the base Pause, which activates the pins, so the derived class is ready
            // before samples arrive; if it fails, the pins are not activated.
            if (m_State == State_Stopped)
            {
                CAutoLock lockReceive(&m_csReceive);
                hr = StartStreaming();
            }
            if (SUCCEEDED(hr))
            {
                hr = CBaseFilter::Pause();
            }
        }
        m_bSampleSkipped = FALSE;
        m_bQualityChanged = FALSE;
        return hr;
    });
}

CTransformOutputPin* CTransformFilter::NewOutputPin(HRESULT* phr)
{
    return new (std::nothrow) CTransformOutputPin(NAME("Transform output pin"), this, phr, L"XForm Out");
}

// A derived class returns S_OK to have the output delivered, S_FALSE to drop it, or a failure,
// which Receive passes upstream.
HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*)
{
    return E_UNEXPECTED;
}

// The input pin's sample properties must describe pSample, so this belongs inside a Receive. On
// success the caller owns a reference to *ppOutSample.
HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample)
{
    const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
    // The allocator learns here of a dropped predecessor and, below, of a sample that is not a
    // sync point.
    DWORD dwFlags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
    {
        dwFlags |= AM_GBF_NOTASYNCPOINT;
    }
    REFERENCE_TIME tStart = pProps->tStart;
    REFERENCE_TIME tStop = pProps->tStop;
    const bool timeValid = (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0;
    const bool stopValid = (pProps->dwSampleFlags & AM_SAMPLE_STOPVALID) != 0;
    IMediaSample* pOutSample = NULL;
    HRESULT hr =
        m_pOutput->GetDeliveryBuffer(&pOutSample, timeValid ? &tStart : NULL, stopValid ? &tStop : NULL, dwFlags);
    *ppOutSample = pOutSample;
    if (FAILED(hr))
    {
        return hr;
    }

    // A stop time counts only along with a start time. With just AM_SAMPLE_TIMEVALID and a start
    // of 400,000, the output gets 400,000 and a NULL stop.
    if (timeValid)
    {
        pOutSample->SetTime(&tStart, stopValid ? &tStop : NULL);
    }
    pOutSample->SetSyncPoint((pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT) != 0);
    pOutSample->SetPreroll((pProps->dwSampleFlags & AM_SAMPLE_PREROLL) != 0);
    const BOOL discontinuity = (pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) != 0;
    pOutSample->SetDiscontinuity(discontinuity);
    if (discontinuity)
    {
        // The discontinuity tells downstream about the gap already.
        m_bSampleSkipped = FALSE;
    }
    LONGLONG mediaStart = 0;
    LONGLONG mediaEnd = 0;
    if (pSample->GetMediaTime(&mediaStart, &mediaEnd) == S_OK)
    {
        pOutSample->SetMediaTime(&mediaStart, &mediaEnd);
    }
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* pSample)
{
    const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
    IMemInputPin* pDownstream = m_pOutput->m_pInputPin;
    if (pDownstream == NULL)
    {
        return VFW_E_NOT_CONNECTED;
    }
    // Samples of other streams, such as control data, go downstream as they are, without a
    // transform or an output buffer.
    if (pProps->dwStreamId != AM_STREAM_MEDIA)
    {
        return pDownstream->Receive(pSample);
    }

    IMediaSample* pOutSample = NULL;
    HRESULT hr = InitializeOutputSample(pSample, &pOutSample);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = Transform(pSample, pOutSample);
    // Say Transform returns S_OK, S_FALSE, S_OK for three samples. The second is dropped,
    // m_bSampleSkipped is set and upstream still sees S_OK; the third asks for its buffer with
    // AM_GBF_PREVFRAMESKIPPED, and its delivery clears the flag. Downstream's own result, S_FALSE
    // included, is handed to upstream unchanged.
    if (hr == S_OK)
    {
        hr = pDownstream->Receive(pOutSample);
        m_bSampleSkipped = FALSE;
    }
    else if (hr == S_FALSE)
    {
        m_bSampleSkipped = TRUE;
        // One EC_QUALITY_CHANGE is sent for a whole run of drops; Pause resets the flag.
        if (!m_bQualityChanged)
        {
            NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
            m_bQualityChanged = TRUE;
        }
        hr = S_OK;
    }
    else if (SUCCEEDED(hr))
    {
        // Upstream takes anything but S_OK as the end of its stream.
        hr = S_OK;
    }
    // Drops the reference from InitializeOutputSample on each outcome of Transform; a downstream
    // filter that keeps the sample holds its own.
    pOutSample->Release();
    return hr;
}

// Can be forwarded at once because Receive holds no output back. A derived class that queues
// samples must deliver them before this.
HRESULT CTransformFilter::EndOfStream()
{
    if (m_pOutput == NULL)
    {
        return S_OK;
    }
    return m_pOutput->DeliverEndOfStream();
}

HRESULT CTransformFilter::BeginFlush()
{
    if (m_pOutput == NULL)
    {
        return S_OK;
    }
    return m_pOutput->DeliverBeginFlush();
}

HRESULT CTransformFilter::EndFlush()
{
    return m_pOutput->DeliverEndFlush();
}

// The segment passes through unchanged, so a transform that alters timing or rate has to override
// this.
HRESULT CTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    if (m_pOutput == NULL)
    {
        return S_OK;
    }
    return m_pOutput->DeliverNewSegment(tStart, tStop, dRate);
}
