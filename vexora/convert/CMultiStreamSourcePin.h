// One stream of a multi-stream source: an output pin of the media type its caller put on it,
// whose worker thread writes the samples the caller delivers downstream in the order they came,
// each as soon as it comes, and the end of the stream after the last. A failure downstream is
// kept and answered to the caller's next call, which is how a full disk reaches the caller.
#pragma once

#include <streams.h>

#include <condition_variable>
#include <mutex>

#include "CSampleQueue.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

class CMultiStreamSourcePin : public CSourceStream
{
public:
    CMultiStreamSourcePin(CSource* pFilter, int stream, HRESULT* phr);

    HRESULT GetMediaType(CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // The stream's type; refused while the pin is connected.
    HRESULT SetType(const CMediaType& type);
    CMediaType Type();

    // The failure that ended the stream's writing, or S_OK.
    HRESULT Failure();
    // Queues the sample, waiting up to the time-out for room.
    HRESULT Queue(const ComPtr<IVexoraSample>& sample, DWORD timeoutMs);
    // Ends the stream after what is queued and waits up to the time-out until that went
    // downstream.
    HRESULT End(DWORD timeoutMs);

protected:
    HRESULT FillBuffer(IMediaSample* pSample) override;
    HRESULT DoBufferProcessingLoop() override;

private:
    // Copies one delivered sample into a buffer and sends it downstream.
    HRESULT Send(IVexoraSample* pSample);
    // Records the stream's end (S_OK) or failure and lets every waiting caller go.
    void Finish(HRESULT hr);

    CMediaType m_type;
    CSampleQueue m_queue;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done;
    HRESULT m_failure;
};
