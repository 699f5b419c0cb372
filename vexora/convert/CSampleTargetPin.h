// The sample target's input pin: takes the types its filter accepts, copies every sample it
// receives into the filter's queue and marks the queue's end at its own end of stream.
#pragma once

#include <streams.h>

#include "CSampleQueue.h"

class CSampleTarget;

class CSampleTargetPin : public CBaseInputPin
{
public:
    CSampleTargetPin(CSampleTarget* pFilter, CCritSec* pLock, CSampleQueue& queue, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pMediaType) override;
    HRESULT SetMediaType(const CMediaType* pMediaType) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    // The connected type; VFW_E_NOT_CONNECTED while unconnected.
    HRESULT ConnectedType(CMediaType& type);

private:
    CSampleTarget* m_target;
    CSampleQueue& m_queue;
    // A video frame's row stride x height in the connected format (0 for other types).
    size_t m_frameBytes;
};
