// The transform filter base of the screen codec filters: one input pin
// ("XForm In") and one output pin ("XForm Out") that can be reconnected while
// the graph runs, answers seeking itself and passes it upstream.
//
// Locks, always taken in this order and never the reverse:
//   1. the filter lock (state changes, flushing, graph joining, pin creation),
//   2. the receive lock (Receive, end of stream, stopping the stream),
//   3. the codec lock (the subclass's codec object: Transform, the settings
//      setters, starting and stopping the codec).
// Nothing that runs under the receive lock asks for the filter lock, so Stop
// (filter lock, then receive lock) cannot meet a Receive that waits for it.
#pragma once

#include <streams.h>

#include "ScrGeometry.h"

class CCodecTransformInputPin;
class CCodecTransformOutputPin;

class CCodecTransformFilter : public CBaseFilter
{
    friend class CCodecTransformInputPin;
    friend class CCodecTransformOutputPin;

public:
    // The frame duration that frame positions are counted in (1/30 s).
    static const REFERENCE_TIME FRAME_DURATION = 333333;

    CCodecTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr);
    ~CCodecTransformFilter() override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;

    // What the subclass supplies.
    // Transform: S_OK delivers the output sample, S_FALSE skips it.
    virtual HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) = 0;
    virtual HRESULT CheckInputType(const CMediaType* mtIn) = 0;
    virtual HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp) = 0;
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) = 0;
    virtual HRESULT StartStreaming() { return S_OK; }
    virtual HRESULT StopStreaming() { return S_OK; }
    // S_FALSE: quality messages from downstream go upstream.
    virtual HRESULT AlterQuality(Quality) { return S_FALSE; }
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt);
    virtual HRESULT CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
    virtual HRESULT BreakConnect(PIN_DIRECTION direction);
    virtual HRESULT CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }

    // Streaming, from the input pin.
    virtual HRESULT Receive(IMediaSample* pSample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    // The graph's state (IMediaControl::GetState, 1000 ms); 0 without a graph.
    HRESULT GetGraphState(LONG* pState);

    // Introspection of the two pins, shared by the filters' interfaces.
    enum class VideoValue
    {
        Width,
        Height,
        BitCount
    };
    // S_FALSE, the value untouched, while the pins do not exist yet.
    HRESULT IsPinConnected(PIN_DIRECTION direction, VARIANT_BOOL* pVal);
    // The value from the connected pin's video info header; -1 while the pin
    // is not connected.
    HRESULT PinVideoValue(PIN_DIRECTION direction, VideoValue value, LONG* pVal);
    // The pin's name as a new string.
    HRESULT PinName(PIN_DIRECTION direction, BSTR* pName);
    // The frame the last sample belonged to, counted from 1.
    LONGLONG CurrentFrame();

protected:
    CCodecTransformInputPin* InputPin() { return m_pInput; }
    CCodecTransformOutputPin* OutputPin() { return m_pOutput; }

    // The input format recorded by SetMediaType; width and height 0 while
    // the input is not connected.
    LONG m_inWidth;
    LONG m_inHeight;
    WORD m_inBitCount;
    DWORD m_inStride;
    DWORD m_inImageSize;

    CCritSec m_csFilter;
    CCritSec m_csReceive;
    CCritSec m_csCodec;

private:
    HRESULT CreatePins();
    HRESULT InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample);
    void UpdateFramePosition(IMediaSample* pSample);
    HRESULT PassThrough(IMediaSample* pSample);

    CCodecTransformInputPin* m_pInput;
    CCodecTransformOutputPin* m_pOutput;
    LONGLONG m_timeOffset;
    HANDLE m_hStopEvent;
    IGraphConfig* m_pGraphConfig; // the graph's, not referenced: the graph owns the filter
    BOOL m_bEOSDelivered;
    BOOL m_bSampleSkipped;
    BOOL m_bQualityChanged;
};
