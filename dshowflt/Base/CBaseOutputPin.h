// An output pin that delivers samples through the downstream pin's IMemInputPin.
// Connection settles the allocator: the downstream pin's own when it offers one, else the
// platform's memory allocator; DecideBufferSize sizes it.
#pragma once

#include "CBasePin.h"

class CBaseOutputPin : public CBasePin
{
public:
    CBaseOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);
    ~CBaseOutputPin() override;

    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;

    // Allocator negotiation.
    virtual HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** pAlloc);
    virtual HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* ppropInputRequest) = 0;
    // A new platform memory allocator.
    virtual HRESULT InitAllocator(IMemAllocator** ppAlloc);

    // Streaming, on the delivering thread.
    virtual HRESULT GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                      DWORD dwFlags);
    virtual HRESULT Deliver(IMediaSample* pSample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    // Commits the allocator when the filter leaves the stopped state; decommits it on stop,
    // which also releases a thread waiting in GetDeliveryBuffer.
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Flushing and end of stream arrive on input pins only.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

protected:
    IMemAllocator* m_pAllocator;
    IMemInputPin* m_pInputPin;
};
