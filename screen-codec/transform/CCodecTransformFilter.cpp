/*
 * Wraps the base class's video streaming so that each delivery downstream first asks for a hold on
 * the output pin and runs only if it is granted. Stop signals the event that ends a wait for that
 * hold before it enters the base class, and Pause resets the event before streaming starts again.
 * Setting the input type fills the geometry members; breaking the input connection clears them and
 * drops the output. The queries for connection and video values read the pins under the filter
 * lock, while the frame position relies on a lock of its own.
 */
#include "CCodecTransformFilter.h"

#include "CCodecTransformOutputPin.h"
#include "CPinUse.h"
#include "ComPtr.h"
#include "ScrGeometry.h"

#include <new>

// The stop event is manual-reset: once set it stays signalled for any delivery that waits, until
// Pause resets it.
CCodecTransformFilter::CCodecTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr)
    : CVideoTransformFilter(pName, pUnk, clsid), m_inWidth(0), m_inHeight(0), m_inBitCount(0), m_inStride(0),
      m_inImageSize(0), m_stopEvent(TRUE, phr)
{
}

CTransformOutputPin* CCodecTransformFilter::NewOutputPin(HRESULT* phr)
{
    // A failed allocation gives null instead of an exception, while the pin's constructor reports
    // its own failures through phr.
    return new (std::nothrow) CCodecTransformOutputPin(this, phr);
}

STDMETHODIMP CCodecTransformFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    const HRESULT hr = CVideoTransformFilter::FindPin(Id, ppPin);
    if (hr != VFW_E_NOT_FOUND)
    {
        return hr;
    }
    // Not "In" or "Out": a pin's name.
    return CBaseFilter::FindPin(Id, ppPin);
}

STDMETHODIMP CCodecTransformFilter::Stop()
{
    // Before any lock: a delivery waiting for a blocked output pin gives up now, whoever holds
    // the filter lock meanwhile.
    m_stopEvent.Set();
    m_framePosition.OnStop();
    return CVideoTransformFilter::Stop();
}

STDMETHODIMP CCodecTransformFilter::Pause()
{
    // Without this the event would still be set from the last Stop, and a delivery meeting a
    // blocked pin would give up at once instead of waiting.
    m_stopEvent.Reset();
    return CVideoTransformFilter::Pause();
}

STDMETHODIMP CCodecTransformFilter::Run(REFERENCE_TIME tStart)
{
    m_framePosition.OnRun();
    return CVideoTransformFilter::Run(tStart);
}

STDMETHODIMP CCodecTransformFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    return GuardedCall([&]() -> HRESULT {
        // A null graph means the filter is being removed, so the test applies only to joining.
        if (pGraph != NULL)
        {
            // Whoever reconnects the output while the graph runs does it through the graph's
            // IGraphConfig: a graph without it cannot take the filter.
            ComPtr<IGraphConfig> config;
            const HRESULT hr = pGraph->QueryInterface(IID_IGraphConfig, reinterpret_cast<void**>(config.Receive()));
            if (FAILED(hr))
            {
                return hr;
            }
        }
        return CVideoTransformFilter::JoinFilterGraph(pGraph, pName);
    });
}

HRESULT CCodecTransformFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt)
{
    // The cast below needs a whole VIDEOINFOHEADER, so any other or shorter format block is not
    // read and leaves the geometry members as they were.
    if (direction != PINDIR_INPUT || *pmt->FormatType() != FORMAT_VideoInfo ||
        pmt->FormatLength() < sizeof(VIDEOINFOHEADER))
    {
        return S_OK;
    }
    const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
    m_inWidth = header.biWidth;
    // The height keeps its sign; in an RGB bitmap header a negative height means the rows run from
    // the top down.
    m_inHeight = header.biHeight;
    m_inBitCount = header.biBitCount;
    // The input check refuses any geometry whose sizes do not fit; these are
    // kept only for one that does.
    ScrGeometry geometry{};
    const bool fits = ScrGetGeometry(header.biWidth, header.biHeight, header.biBitCount, &geometry);
    m_inStride = fits ? geometry.stride : 0;
    m_inImageSize = fits ? geometry.imageSize : 0;
    return S_OK;
}

HRESULT CCodecTransformFilter::BreakConnect(PIN_DIRECTION direction)
{
    if (direction != PINDIR_INPUT)
    {
        return S_OK;
    }
    m_inWidth = 0;
    m_inHeight = 0;
    m_inBitCount = 0;
    m_inStride = 0;
    m_inImageSize = 0;
    if (m_pOutput != NULL && m_pOutput->IsConnected())
    {
        // Disconnect acts only on the pin it is called on, so both ends need the call. The peer
        // comes first because the output's own Disconnect clears the pointer that GetConnected
        // returns.
        m_pOutput->GetConnected()->Disconnect();
        m_pOutput->Disconnect();
    }
    return S_OK;
}

template <class Deliver>
HRESULT CCodecTransformFilter::HoldingOutputPin(Deliver deliver)
{
    // The hold is a local object, so it lasts until deliver has returned and covers the whole call
    // downstream. If the hold is refused, deliver does not run and the caller gets the reason.
    const CPinUse use(static_cast<CCodecTransformOutputPin*>(m_pOutput)->FlowControl());
    if (FAILED(use.Result()))
    {
        return use.Result();
    }
    return deliver();
}

HRESULT CCodecTransformFilter::Receive(IMediaSample* pSample)
{
    return HoldingOutputPin([&]() {
        // These properties are the ones CBaseInputPin::Receive stored for this sample, so the
        // input pin has to call that before it calls here. Samples without a valid time, or from
        // another stream, are still delivered but do not move the frame count.
        const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
        if (pProps->dwStreamId == AM_STREAM_MEDIA && (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0)
        {
            m_framePosition.OnSample(pProps->tStart);
        }
        return CVideoTransformFilter::Receive(pSample);
    });
}

HRESULT CCodecTransformFilter::EndOfStream()
{
    // Called under the receive lock: the filter lock is not taken here.
    return HoldingOutputPin([&]() { return CVideoTransformFilter::EndOfStream(); });
}

HRESULT CCodecTransformFilter::BeginFlush()
{
    // The input pin holds the filter lock during this call, and the output pin may be blocked.
    // That is why Stop has to signal its event before it asks for the same lock.
    return HoldingOutputPin([&]() { return CVideoTransformFilter::BeginFlush(); });
}

HRESULT CCodecTransformFilter::EndFlush()
{
    return HoldingOutputPin([&]() { return CVideoTransformFilter::EndFlush(); });
}

HRESULT CCodecTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    return HoldingOutputPin([&]() { return CVideoTransformFilter::NewSegment(tStart, tStop, dRate); });
}

HRESULT CCodecTransformFilter::GetGraphState(LONG* pState)
{
    CheckPointer(pState, E_POINTER);
    *pState = 0;
    IFilterGraph* pGraph = GetFilterGraph();
    if (pGraph == NULL)
    {
        return S_OK;
    }
    ComPtr<IGraphBuilder> builder;
    if (FAILED(pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(builder.Receive()))))
    {
        return E_NOINTERFACE;
    }
    ComPtr<IMediaControl> control;
    if (FAILED(builder.As(IID_IMediaControl, control)))
    {
        return E_NOINTERFACE;
    }
    OAFilterState state = 0;
    // If the graph is still changing state after 1000 ms, GetState returns
    // VFW_S_STATE_INTERMEDIATE, a success code; the caller receives that code together with the
    // state.
    const HRESULT hr = control->GetState(1000, &state);
    *pState = state;
    return hr;
}

LONGLONG CCodecTransformFilter::CurrentFrame()
{
    return m_framePosition.CurrentFrame();
}

HRESULT CCodecTransformFilter::IsPinConnected(PIN_DIRECTION direction, VARIANT_BOOL* pVal)
{
    CheckPointer(pVal, E_POINTER);
    CAutoLock lock(&m_csFilter);
    CBasePin* pPin = direction == PINDIR_INPUT ? static_cast<CBasePin*>(m_pInput) : m_pOutput;
    // The constructor makes no pins, so either pointer can still be null when a caller asks.
    if (pPin == NULL)
    {
        return S_FALSE;
    }
    *pVal = pPin->IsConnected() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CCodecTransformFilter::PinVideoValue(PIN_DIRECTION direction, VideoValue value, LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    // The lock keeps the connection and its media type from changing between the check and the
    // read.
    CAutoLock lock(&m_csFilter);
    *pVal = -1;
    CBasePin* pPin = direction == PINDIR_INPUT ? static_cast<CBasePin*>(m_pInput) : m_pOutput;
    if (pPin == NULL || !pPin->IsConnected())
    {
        return S_OK;
    }
    const CMediaType& mt = pPin->CurrentMediaType();
    // A connected pin with another format also answers S_OK with -1, so callers must test the
    // value and not only the result.
    if (*mt.FormatType() != FORMAT_VideoInfo || mt.FormatLength() < sizeof(VIDEOINFOHEADER))
    {
        return S_OK;
    }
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
    {
        return E_OUTOFMEMORY;
    }
    *pName = SysAllocString(pPin->Name());
    // The caller owns the new string and frees it with SysFreeString.
    return *pName != NULL ? S_OK : E_OUTOFMEMORY;
}
