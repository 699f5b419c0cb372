#include "CCodecTransformFilter.h"

#include "CCodecTransformInputPin.h"
#include "CCodecTransformOutputPin.h"

#include <new>

CCodecTransformFilter::CCodecTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid, phr), m_inWidth(0), m_inHeight(0), m_inBitCount(0), m_inStride(0),
      m_inImageSize(0), m_pInput(NULL), m_pOutput(NULL), m_timeOffset(0),
      m_hStopEvent(CreateEventW(NULL, TRUE, FALSE, NULL)), m_pGraphConfig(NULL), m_bEOSDelivered(FALSE),
      m_bSampleSkipped(FALSE), m_bQualityChanged(FALSE)
{
    if (phr != NULL && (m_hStopEvent == NULL || FAILED(*phr)))
        *phr = E_FAIL;
}

CCodecTransformFilter::~CCodecTransformFilter()
{
    delete m_pInput;
    delete m_pOutput;
    if (m_hStopEvent != NULL)
        CloseHandle(m_hStopEvent);
}

int CCodecTransformFilter::GetPinCount()
{
    return 2;
}

HRESULT CCodecTransformFilter::CreatePins()
{
    if (m_pInput != NULL)
        return S_OK;
    HRESULT hr = S_OK;
    m_pInput = new (std::nothrow) CCodecTransformInputPin(this, &hr);
    if (m_pInput == NULL)
        return E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        m_pOutput = new (std::nothrow) CCodecTransformOutputPin(this, &hr);
    if (m_pOutput == NULL || FAILED(hr))
    {
        delete m_pInput;
        m_pInput = NULL;
        delete m_pOutput;
        m_pOutput = NULL;
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    }
    m_pOutput->SetConfigInfo(m_pGraphConfig, m_pGraphConfig ? m_hStopEvent : NULL);
    return S_OK;
}

CBasePin* CCodecTransformFilter::GetPin(int n)
{
    CAutoLock lock(&m_csFilter);
    if (FAILED(CreatePins()))
        return NULL;
    if (n == 0)
        return m_pInput;
    if (n == 1)
        return m_pOutput;
    return NULL;
}

STDMETHODIMP CCodecTransformFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    CheckPointer(ppPin, E_POINTER);
    *ppPin = NULL;
    CheckPointer(Id, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        int index = -1;
        if (lstrcmpW(Id, L"In") == 0 || lstrcmpW(Id, L"XForm In") == 0)
            index = 0;
        else if (lstrcmpW(Id, L"Out") == 0 || lstrcmpW(Id, L"XForm Out") == 0)
            index = 1;
        else
            return VFW_E_NOT_FOUND;
        CBasePin* pPin = GetPin(index);
        if (pPin == NULL)
            return E_OUTOFMEMORY;
        *ppPin = pPin;
        pPin->AddRef();
        return S_OK;
    });
}

STDMETHODIMP CCodecTransformFilter::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        // A Receive waiting for a blocked output pin gives up once this is set.
        SetEvent(m_hStopEvent);
        m_timeOffset = 0;
        if (m_pOutput != NULL)
            m_pOutput->ResetFramePosition();
        if (m_State == State_Stopped)
            return S_OK;
        if (m_pInput == NULL || !m_pInput->IsConnected() || !m_pOutput->IsConnected() ||
            m_pOutput->GetConnected() == NULL)
        {
            m_State = State_Stopped;
            m_bEOSDelivered = FALSE;
            return S_OK;
        }
        // The input refuses new samples first; then, once a Receive in progress
        // has finished, the output and the streaming work stop.
        m_pInput->Inactive();
        CAutoLock lockReceive(&m_csReceive);
        m_pOutput->Inactive();
        const HRESULT hr = StopStreaming();
        if (SUCCEEDED(hr))
        {
            m_State = State_Stopped;
            m_bEOSDelivered = FALSE;
        }
        return hr;
    });
}

STDMETHODIMP CCodecTransformFilter::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        ResetEvent(m_hStopEvent);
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
            if (m_State == State_Stopped)
            {
                CAutoLock lockReceive(&m_csReceive);
                hr = StartStreaming();
            }
            if (SUCCEEDED(hr))
                hr = CBaseFilter::Pause();
        }
        m_bSampleSkipped = FALSE;
        m_bQualityChanged = FALSE;
        return hr;
    });
}

STDMETHODIMP CCodecTransformFilter::Run(REFERENCE_TIME tStart)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        if (m_pOutput != NULL)
            m_pOutput->OnRun();
        return CBaseFilter::Run(tStart);
    });
}

STDMETHODIMP CCodecTransformFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_csFilter);
        IGraphConfig* pConfig = NULL;
        if (pGraph != NULL)
        {
            // The output pin reconnects through the graph's IGraphConfig: a graph
            // without it cannot take the filter.
            const HRESULT hr = pGraph->QueryInterface(IID_IGraphConfig, reinterpret_cast<void**>(&pConfig));
            if (FAILED(hr))
                return hr;
            pConfig->Release();
        }
        const HRESULT hr = CBaseFilter::JoinFilterGraph(pGraph, pName);
        if (FAILED(hr))
            return hr;
        m_pGraphConfig = pConfig;
        if (m_pOutput != NULL)
            m_pOutput->SetConfigInfo(m_pGraphConfig, m_pGraphConfig ? m_hStopEvent : NULL);
        return S_OK;
    });
}

HRESULT CCodecTransformFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt)
{
    if (direction != PINDIR_INPUT || pmt == NULL || *pmt->FormatType() != FORMAT_VideoInfo ||
        pmt->FormatLength() < sizeof(VIDEOINFOHEADER))
        return S_OK;
    const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
    m_inWidth = header.biWidth;
    m_inHeight = header.biHeight;
    m_inBitCount = header.biBitCount;
    // The input check refuses any geometry whose sizes do not fit; these are
    // kept only for one that does.
    ScrGeometry geometry{};
    if (ScrGetGeometry(header.biWidth, header.biHeight, header.biBitCount, &geometry))
    {
        m_inStride = geometry.stride;
        m_inImageSize = geometry.imageSize;
    }
    else
    {
        m_inStride = 0;
        m_inImageSize = 0;
    }
    return S_OK;
}

HRESULT CCodecTransformFilter::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
    {
        m_inWidth = 0;
        m_inHeight = 0;
        if (m_pOutput != NULL && m_pOutput->IsConnected())
        {
            m_pOutput->GetConnected()->Disconnect();
            m_pOutput->Disconnect();
        }
    }
    return S_OK;
}

HRESULT CCodecTransformFilter::InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample)
{
    *ppOutSample = NULL;
    const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
    DWORD dwFlags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
        dwFlags |= AM_GBF_NOTASYNCPOINT;
    REFERENCE_TIME tStart = pProps->tStart;
    REFERENCE_TIME tStop = pProps->tStop;
    const bool timeValid = (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0;
    const bool stopValid = (pProps->dwSampleFlags & AM_SAMPLE_STOPVALID) != 0;
    const HRESULT preroll = pSample->IsPreroll();
    if (preroll != S_OK && preroll != S_FALSE)
        return E_UNEXPECTED;
    IMediaSample* pOutSample = NULL;
    const HRESULT hr =
        m_pOutput->GetDeliveryBuffer(&pOutSample, timeValid ? &tStart : NULL, stopValid ? &tStop : NULL, dwFlags);
    if (FAILED(hr))
        return hr;
    if (timeValid)
        pOutSample->SetTime(&tStart, stopValid ? &tStop : NULL);
    pOutSample->SetSyncPoint((pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT) != 0);
    const BOOL discontinuity = (pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) != 0;
    pOutSample->SetDiscontinuity(discontinuity);
    if (discontinuity)
        m_bSampleSkipped = FALSE;
    LONGLONG mediaStart = 0;
    LONGLONG mediaEnd = 0;
    if (pSample->GetMediaTime(&mediaStart, &mediaEnd) == S_OK)
        pOutSample->SetMediaTime(&mediaStart, &mediaEnd);
    pOutSample->SetPreroll(preroll == S_OK);
    *ppOutSample = pOutSample;
    return S_OK;
}

void CCodecTransformFilter::UpdateFramePosition(IMediaSample* pSample)
{
    REFERENCE_TIME tStart = 0;
    REFERENCE_TIME tStop = 0;
    if (FAILED(pSample->GetTime(&tStart, &tStop)))
        return;
    if (tStart < 0)
        m_timeOffset = -tStart;
    tStart += m_timeOffset;
    m_pOutput->SetFrameFromSample(tStart / FRAME_DURATION + 1, IsStopped() != FALSE);
}

HRESULT CCodecTransformFilter::PassThrough(IMediaSample* pSample)
{
    HRESULT hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
        return hr;
    IMemInputPin* pDownstream = m_pOutput->m_pInputPin;
    hr = pDownstream != NULL ? pDownstream->Receive(pSample) : VFW_E_NOT_CONNECTED;
    m_pOutput->StopUsingOutputPin();
    return hr;
}

HRESULT CCodecTransformFilter::Receive(IMediaSample* pSample)
{
    if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
        return PassThrough(pSample);

    IMediaSample* pOutSample = NULL;
    HRESULT hr = InitializeOutputSample(pSample, &pOutSample);
    if (FAILED(hr))
        return hr;
    hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
    {
        pOutSample->Release();
        return hr;
    }
    UpdateFramePosition(pSample);
    hr = Transform(pSample, pOutSample);
    if (hr == S_OK)
    {
        IMemInputPin* pDownstream = m_pOutput->m_pInputPin;
        if (pDownstream != NULL)
        {
            hr = pDownstream->Receive(pOutSample);
            m_bSampleSkipped = FALSE;
        }
        else
        {
            m_bSampleSkipped = TRUE;
        }
    }
    else if (hr == S_FALSE)
    {
        m_bSampleSkipped = TRUE;
        if (!m_bQualityChanged)
        {
            NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
            m_bQualityChanged = TRUE;
        }
        hr = S_OK;
    }
    else if (SUCCEEDED(hr))
    {
        // A frame the subclass drops without counting it as skipped; the
        // stream goes on.
        hr = S_OK;
    }
    pOutSample->Release();
    m_pOutput->StopUsingOutputPin();
    return hr;
}

HRESULT CCodecTransformFilter::EndOfStream()
{
    // Called under the receive lock: the filter lock is not taken here.
    if (m_pOutput == NULL)
        return S_OK;
    HRESULT hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
        return hr;
    hr = m_pOutput->DeliverEndOfStream();
    m_pOutput->StopUsingOutputPin();
    return hr;
}

HRESULT CCodecTransformFilter::BeginFlush()
{
    CAutoLock lock(&m_csFilter);
    if (m_pOutput == NULL)
        return S_OK;
    HRESULT hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
        return hr;
    hr = m_pOutput->DeliverBeginFlush();
    m_pOutput->StopUsingOutputPin();
    return hr;
}

HRESULT CCodecTransformFilter::EndFlush()
{
    CAutoLock lock(&m_csFilter);
    if (m_pOutput == NULL)
        return S_OK;
    HRESULT hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
        return hr;
    hr = m_pOutput->DeliverEndFlush();
    m_pOutput->StopUsingOutputPin();
    return hr;
}

HRESULT CCodecTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    CAutoLock lock(&m_csFilter);
    if (m_pOutput == NULL)
        return S_OK;
    HRESULT hr = m_pOutput->StartUsingOutputPin();
    if (FAILED(hr))
        return hr;
    hr = m_pOutput->DeliverNewSegment(tStart, tStop, dRate);
    m_pOutput->StopUsingOutputPin();
    return hr;
}

HRESULT CCodecTransformFilter::GetGraphState(LONG* pState)
{
    CheckPointer(pState, E_POINTER);
    *pState = 0;
    IFilterGraph* pGraph = GetFilterGraph();
    if (pGraph == NULL)
        return S_OK;
    IGraphBuilder* pBuilder = NULL;
    HRESULT hr = pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(&pBuilder));
    if (FAILED(hr))
        return E_NOINTERFACE;
    IMediaControl* pControl = NULL;
    hr = pBuilder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl));
    pBuilder->Release();
    if (FAILED(hr))
        return E_NOINTERFACE;
    OAFilterState state = 0;
    hr = pControl->GetState(1000, &state);
    pControl->Release();
    *pState = state;
    return hr;
}

LONGLONG CCodecTransformFilter::CurrentFrame()
{
    return m_pOutput != NULL ? m_pOutput->CurrentFrame() : 0;
}

HRESULT CCodecTransformFilter::IsPinConnected(PIN_DIRECTION direction, VARIANT_BOOL* pVal)
{
    CheckPointer(pVal, E_POINTER);
    CAutoLock lock(&m_csFilter);
    CBasePin* pPin = direction == PINDIR_INPUT ? static_cast<CBasePin*>(m_pInput) : m_pOutput;
    if (pPin == NULL)
        return S_FALSE;
    *pVal = pPin->IsConnected() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CCodecTransformFilter::PinVideoValue(PIN_DIRECTION direction, VideoValue value, LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    CAutoLock lock(&m_csFilter);
    *pVal = -1;
    CBasePin* pPin = direction == PINDIR_INPUT ? static_cast<CBasePin*>(m_pInput) : m_pOutput;
    if (pPin == NULL || !pPin->IsConnected())
        return S_OK;
    const CMediaType& mt = pPin->CurrentMediaType();
    if (*mt.FormatType() != FORMAT_VideoInfo || mt.FormatLength() < sizeof(VIDEOINFOHEADER))
        return S_OK;
    const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->bmiHeader;
    switch (value)
    {
    case VideoValue::Width:
        *pVal = header.biWidth;
        break;
    case VideoValue::Height:
        *pVal = header.biHeight;
        break;
    case VideoValue::BitCount:
        *pVal = header.biBitCount;
        break;
    }
    return S_OK;
}

HRESULT CCodecTransformFilter::PinName(PIN_DIRECTION direction, BSTR* pName)
{
    CheckPointer(pName, E_POINTER);
    CBasePin* pPin = GetPin(direction == PINDIR_INPUT ? 0 : 1);
    if (pPin == NULL)
        return E_OUTOFMEMORY;
    PIN_INFO info{};
    const HRESULT hr = pPin->QueryPinInfo(&info);
    if (FAILED(hr))
        return hr;
    if (info.pFilter != NULL)
        info.pFilter->Release();
    *pName = SysAllocString(info.achName);
    return *pName != NULL ? S_OK : E_OUTOFMEMORY;
}
