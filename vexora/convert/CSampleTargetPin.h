// An input pin of a sample target (or of one stream of a multi-stream target): takes the types
// its filter accepts for its stream, copies every sample it receives into the stream's queue and
// marks the queue's end at its own end of stream.
#pragma once

#include <streams.h>

#include "CSampleQueue.h"

class CSampleTargetPin : public CBaseInputPin
{
public:
    // What the pin asks of its filter about its stream.
    class Owner
    {
    public:
        virtual bool Accepts(int stream, const CMediaType& type) = 0;
        virtual void StreamEnded(int stream) = 0;

    protected:
        ~Owner() = default;
    };

    CSampleTargetPin(CBaseFilter* pFilter, Owner* pOwner, int stream, CCritSec* pLock, CSampleQueue& queue,
                     LPCWSTR name, HRESULT* phr);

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
    Owner* const m_owner;
    const int m_stream;
    CSampleQueue& m_queue;
    // An uncompressed video frame's row stride x height in the connected format (0 for other
    // types).
    size_t m_frameBytes;
};
