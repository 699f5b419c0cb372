// A filter with one input and one output pin that turns each input sample into one output
// sample. The derived filter supplies the media type checks, the output types, the buffer
// size and Transform. Two locks: the filter lock (state, flushing, connection) and the
// receive lock (Receive, end of stream, stopping the stream), taken in that order.
#pragma once

#include "CBaseFilter.h"
#include "CMediaType.h"

class CTransformInputPin;
class CTransformOutputPin;

class CTransformFilter : public CBaseFilter
{
    friend class CTransformInputPin;
    friend class CTransformOutputPin;

public:
    CTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid);
    ~CTransformFilter() override;

    // Pins "XForm In" (0) and "XForm Out" (1), created on first use.
    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    // "In" and "Out" name the two pins.
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // What the derived filter supplies.
    // S_OK delivers the output sample, S_FALSE skips it (EC_QUALITY_CHANGE once per pause), any
    // other success code drops it without counting it as skipped; the stream goes on after all
    // three. A failure goes upstream.
    virtual HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut);
    virtual HRESULT CheckInputType(const CMediaType* mtIn) = 0;
    virtual HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) = 0;
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) = 0;

    // Optional overrides, called by the pins around their own work.
    virtual HRESULT StartStreaming() { return S_OK; }
    virtual HRESULT StopStreaming() { return S_OK; }
    // S_FALSE passes the quality message upstream.
    virtual HRESULT AlterQuality(Quality) { return S_FALSE; }
    virtual HRESULT SetMediaType(PIN_DIRECTION, const CMediaType*) { return S_OK; }
    virtual HRESULT CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
    virtual HRESULT BreakConnect(PIN_DIRECTION) { return S_OK; }
    virtual HRESULT CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }

    // Streaming, called by the input pin (receive lock held for Receive and EndOfStream,
    // filter lock for the flushes).
    virtual HRESULT Receive(IMediaSample* pSample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    CCritSec* pStateLock() { return &m_csFilter; }

protected:
    // An output buffer carrying the input sample's times and flags.
    virtual HRESULT InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample);
    // The output pin, made right after the input pin on first use: a filter whose output pin
    // does more than pass the pin's work to the filter makes its own.
    virtual CTransformOutputPin* NewOutputPin(HRESULT* phr);

    BOOL m_bEOSDelivered;
    BOOL m_bSampleSkipped;
    BOOL m_bQualityChanged;
    CCritSec m_csFilter;
    CCritSec m_csReceive;
    CTransformInputPin* m_pInput;
    CTransformOutputPin* m_pOutput;
};
