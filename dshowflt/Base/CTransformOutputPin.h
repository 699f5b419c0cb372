// The output pin of a CTransformFilter. Seeking (IMediaSeeking, IMediaPosition) is passed
// upstream through the input pin by a CPosPassThru made on first request.
#pragma once

#include "CBaseOutputPin.h"

class CTransformFilter;

class CTransformOutputPin : public CBaseOutputPin
{
    friend class CTransformFilter;

public:
    CTransformOutputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr, LPCWSTR pName);
    ~CTransformOutputPin() override;

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT CheckMediaType(const CMediaType* mtOut) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;

    // Quality from downstream: the filter's AlterQuality, then upstream on S_FALSE.
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality q) override;

protected:
    LPUNKNOWN m_pPosition;
    CTransformFilter* m_pTransformFilter;
};
