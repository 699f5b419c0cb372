// An output pin of a CTestJunction: offers and takes only the type of the junction's connected
// inputs, sizes its buffers as the input's, delivers copies of the input samples and counts the
// connection calls it answers.
#pragma once

#include <streams.h>

class CTestJunction;

class CTestJunctionOutputPin : public CBaseOutputPin
{
public:
    CTestJunctionOutputPin(CTestJunction* pJunction, int index, LPCWSTR name, HRESULT* phr);

    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;

    // Delivers a copy of the sample's bytes, times and flags.
    HRESULT DeliverCopy(IMediaSample* pSample);

private:
    CTestJunction* m_pJunction;
    const int m_index;
};
