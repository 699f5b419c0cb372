// An output pin of CPreviewTee, offering the input's type. The capture pin passes each sample
// on as it is; the preview pin sends a copy (see CPreviewTee).
#pragma once

#include <streams.h>

class CPreviewTee;

class CPreviewTeeOutputPin : public CBaseOutputPin
{
public:
    CPreviewTeeOutputPin(CPreviewTee* pTee, CCritSec* pLock, HRESULT* phr, LPCWSTR pName, bool preview);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    // A renderer's quality messages concern only what it shows.
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return S_OK; }

    // Streaming; an unconnected pin takes everything and sends nothing.
    HRESULT Send(IMediaSample* pSample);
    HRESULT SendEndOfStream();
    HRESULT SendBeginFlush();
    HRESULT SendEndFlush();

private:
    HRESULT SendCopy(IMediaSample* pSample);

    CPreviewTee* m_pTee;
    const bool m_preview;
};
