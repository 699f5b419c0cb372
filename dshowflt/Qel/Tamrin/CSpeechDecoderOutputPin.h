// The decoder's output pin: its seeking interfaces are the filter's, so pin and filter share
// one seeking object.
#pragma once

#include <streams.h>

class CSpeechDecoderOutputPin : public CTransformOutputPin
{
public:
    CSpeechDecoderOutputPin(CTransformFilter* pFilter, HRESULT* phr);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
};
