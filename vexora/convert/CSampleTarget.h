// The toolkit's sample target: a filter with one input pin that takes the media type it was
// told to accept (major type, and subtype unless that is null) and hands the samples it
// receives, in order, to NextSample. It answers IVexoraSampleTarget for the caller and
// IBaseFilter for the graph that feeds it, and IAMFilterMiscFlags as a renderer, so that the
// graph reports its end (EC_COMPLETE) once its pin had the end of the stream.
#pragma once

#include <streams.h>

#include <memory>

#include "CCompletionReporter.h"
#include "CFilterDispatchImpl.h"
#include "CSampleQueue.h"
#include "CSampleTargetPin.h"
#include "VexoraCapture.h"

class CSampleTarget : public CBaseFilter,
                      public CFilterDispatchImpl<IVexoraSampleTarget, &IID_IVexoraSampleTarget>,
                      public IAMFilterMiscFlags,
                      private CSampleTargetPin::Owner
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CSampleTarget() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP Stop() override;

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    STDMETHODIMP put_AcceptedType(IVexoraMediaType* pType) override;
    STDMETHODIMP get_AcceptedType(IVexoraMediaType** ppType) override;
    STDMETHODIMP get_ConnectedType(IVexoraMediaType** ppType) override;
    STDMETHODIMP NextSample(long timeoutMs, IVexoraSample** ppSample) override;

private:
    CSampleTarget(HRESULT* phr);

    bool Accepts(int stream, const CMediaType& type) override;
    // The input pin had the end of its stream.
    void StreamEnded(int /*stream*/) override { m_completion.StreamsEnded(); }

    CCritSec m_filterLock;
    CCritSec m_typeLock;
    CMediaType m_accepted;
    CSampleQueue m_queue;
    CCompletionReporter m_completion;
    std::unique_ptr<CSampleTargetPin> m_pin;
};
