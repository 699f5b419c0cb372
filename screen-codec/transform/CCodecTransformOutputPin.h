// The output pin "XForm Out" of CCodecTransformFilter: a dynamic output pin
// that answers IMediaSeeking itself by passing each call upstream, and keeps
// the frame position of the stream.
#pragma once

#include <streams.h>

class CCodecTransformFilter;

class CCodecTransformOutputPin : public CDynamicOutputPin, public IMediaSeeking
{
    friend class CCodecTransformFilter;

public:
    CCodecTransformOutputPin(CCodecTransformFilter* pFilter, HRESULT* phr);
    ~CCodecTransformOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality q) override;

    // IMediaSeeking, passed upstream.
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

private:
    // The upstream seeking interface through the pass-through object, with a
    // reference; null when there is none.
    IMediaSeeking* PassThroughSeeking();
    HRESULT CreatePassThrough();
    template <class Call>
    HRESULT Forward(Call call);
    // A position in the pass-through's time format, as a frame number.
    LONGLONG ToFrames(LONGLONG position);

    // Frame position, from the streaming thread and the seeking caller.
    void SetFrameFromSample(LONGLONG frame, bool stopped);
    void ResetFramePosition();
    void OnRun();
    LONGLONG CurrentFrame();

    CCodecTransformFilter* m_pTransformFilter;
    LPUNKNOWN m_pPosition;
    CCritSec m_csPosition;
    LONGLONG m_currentFrame;
    LONGLONG m_startFrame;
    LONGLONG m_frameCount;
    bool m_positionsSet;
    bool m_countKnown;
};
