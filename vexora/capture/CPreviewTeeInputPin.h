// The input pin of CPreviewTee: takes video and hands every sample and stream event to the
// tee.
#pragma once

#include <streams.h>

class CPreviewTee;

class CPreviewTeeInputPin : public CBaseInputPin
{
public:
    CPreviewTeeInputPin(CPreviewTee* pTee, CCritSec* pLock, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

private:
    CPreviewTee* m_pTee;
};
