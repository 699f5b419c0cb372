// An input pin that receives samples through IMemInputPin: the receive checks (state,
// flushing, run-time error, end of stream, type changes), flushing and the allocator it offers
// upstream.
#pragma once

#include "CBasePin.h"

class CBaseInputPin : public CBasePin, public IMemInputPin
{
public:
    CBaseInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);
    ~CBaseInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;
    // Checks the sample and records its properties in m_SampleProps; derived pins call
    // this first and then process the sample when it answers S_OK.
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    // IPin flushing: derived pins call these and then do their own work.
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    // Marks the end of the stream (when samples may be received): later samples are refused
    // until a flush or a stop. Derived pins call this and then pass the end on.
    STDMETHODIMP EndOfStream() override;

    // S_OK while samples may be received; VFW_E_WRONG_STATE when stopped; S_FALSE while
    // flushing; VFW_E_RUNTIME_ERROR after a run-time error; VFW_E_SAMPLE_REJECTED_EOS after the
    // end of the stream.
    virtual HRESULT CheckStreaming();

    // Tells upstream about quality, through the sink set with SetSink or the connected pin.
    HRESULT PassNotify(Quality& q);

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsFlushing() const { return m_bFlushing; }
    const AM_SAMPLE2_PROPERTIES* SampleProps() const { return &m_SampleProps; }

protected:
    IMemAllocator* m_pAllocator;
    BYTE m_bReadOnly;
    BYTE m_bFlushing;
    bool m_bAtEndOfStream;
    AM_SAMPLE2_PROPERTIES m_SampleProps;
};
