// The transform filter base of the screen codec filters: the video transform filter with the
// input pin "XForm In" and an output pin of its own, "XForm Out" (CCodecTransformOutputPin),
// found by their ids "In"/"Out" or by those names. What it adds:
// - Reconnecting the output while the graph runs: every delivery downstream (samples, end of
//   stream, flushes, new segments) holds the output pin, so a block for a reconnection waits for
//   it and holds the next. A graph without IGraphConfig cannot take the filter. Stop sets the stop
//   event before it asks for any lock, so a delivery waiting for a blocked pin gives up.
// - Seeking on the output pin, passed upstream, and the frame position it keeps (CurrentFrame).
// - The input's geometry for the subclass (m_inWidth ...); disconnecting the input disconnects the
//   output, whose type was made from it.
// - The pin facts and the graph state that the filters' interfaces answer.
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

#include "CCodecFramePosition.h"

class CCodecTransformOutputPin;

class CCodecTransformFilter : public CVideoTransformFilter
{
    friend class CCodecTransformOutputPin;

public:
    CCodecTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr);

    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;

    // For the input: records its geometry. Subclasses call this first.
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt) override;
    // For the input: forgets its geometry and disconnects the output.
    HRESULT BreakConnect(PIN_DIRECTION direction) override;

    // The video transform filter's streaming, each holding the output pin.
    HRESULT Receive(IMediaSample* pSample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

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
    // The frame the last sample belonged to, counted from 1; 0 before the first.
    LONGLONG CurrentFrame();

protected:
    CTransformOutputPin* NewOutputPin(HRESULT* phr) override;

    // The input format recorded by SetMediaType; all 0 while the input is not
    // connected. Stride and image size stay 0 for a geometry the codec cannot take.
    LONG m_inWidth;
    LONG m_inHeight;
    WORD m_inBitCount;
    DWORD m_inStride;
    DWORD m_inImageSize;

    CCritSec m_csCodec;

private:
    // Runs `deliver` while holding the output pin: VFW_E_STATE_CHANGED instead when the filter
    // stopped while the pin was blocked.
    template <class Deliver>
    HRESULT HoldingOutputPin(Deliver deliver);

    // Set while the filter stops, reset when it pauses.
    CAMEvent m_stopEvent;
    CCodecFramePosition m_framePosition;
};
