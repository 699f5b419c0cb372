// The decoder's property page: a picture; the decoder has no settings.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "Tamrin.h"

// Ties a dialog page to a decoder: OnConnect fills m_pDecoder, OnDisconnect empties it, and
// OnActivate marks the page initialized only while a decoder is held.
class CSpeechDecoderProperties : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN lpunk, HRESULT* phr);

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    HRESULT OnApplyChanges() override;

private:
    explicit CSpeechDecoderProperties(LPUNKNOWN lpunk);

    ComPtr<ISpeechDecoder> m_pDecoder;
    BOOL m_bInitialized;
};
