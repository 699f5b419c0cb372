// The toolkit's multi-stream target: a filter with one input pin per stream, each taking the
// source stream of the media type requested for it (its major type, and its subtype unless that
// is null) into a queue of its own. A reader waits for any stream holding a sample and takes the
// samples of that stream; the end of every connected stream ends the wait at once. It reports
// its end to the graph as a renderer once every connected pin had the end of its stream.
#pragma once

#include <streams.h>

#include <memory>
#include <vector>

#include "CCompletionReporter.h"
#include "CFilterDispatchImpl.h"
#include "CQueueSignal.h"
#include "CSampleQueue.h"
#include "CSampleTargetPin.h"
#include "VexoraCapture.h"

class CMultiStreamTarget : public CBaseFilter,
                           public CFilterDispatchImpl<IVexoraMultiStreamTarget, &IID_IVexoraMultiStreamTarget>,
                           public IAMFilterMiscFlags,
                           private CSampleTargetPin::Owner
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CMultiStreamTarget() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP Stop() override;

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    STDMETHODIMP get_StreamCount(long* pCount) override;
    STDMETHODIMP put_StreamCount(long count) override;
    STDMETHODIMP get_MediaType(long stream, IVexoraMediaType** ppType) override;
    STDMETHODIMP put_MediaType(long stream, IVexoraMediaType* pType) override;
    STDMETHODIMP WaitForSample(long timeoutMs, long* pStream) override;
    STDMETHODIMP TakeSample(long stream, long timeoutMs, IVexoraSample** ppSample) override;

private:
    struct Stream
    {
        CMediaType requested;
        std::shared_ptr<CSampleQueue> queue;
        std::unique_ptr<CSampleTargetPin> pin;
        bool ended = false;
    };

    CMultiStreamTarget();

    bool Accepts(int stream, const CMediaType& type) override;
    void StreamEnded(int stream) override;
    // The queues, copied under the lock so a reader can wait on them without it.
    std::vector<std::shared_ptr<CSampleQueue>> Queues();

    // Guards the filter's state and the stream list.
    CCritSec m_filterLock;
    CQueueSignal m_signal;
    CCompletionReporter m_completion;
    std::vector<Stream> m_streams;
};
