// The decoder's seeking object: ISeekingPassThru, whose Init makes the one position object
// that answers IMediaSeeking and IMediaPosition for the filter and its output pin.
#pragma once

#include <streams.h>

class CSpeechPosPassThru;

class CSpeechSeekingPassThru : public CUnknown, public ISeekingPassThru
{
public:
    CSpeechSeekingPassThru(LPUNKNOWN pUnk, HRESULT* phr);
    ~CSpeechSeekingPassThru() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // ISeekingPassThru: E_FAIL for a second call, E_OUTOFMEMORY when the position object
    // cannot be made.
    STDMETHODIMP Init(BOOL bSupportRendering, IPin* pPin) override;

    // The position object's seek start; 0 before Init.
    LONGLONG SeekStart();

private:
    CCritSec m_csInit;
    CSpeechPosPassThru* m_pPosition;
};
