// Seeking passed upstream from the decoder, remembering where the last seek started so the
// decoder can count its output times from there.
#pragma once

#include <streams.h>

class CSpeechPosPassThru : public CPosPassThru
{
public:
    CSpeechPosPassThru(LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin);

    // Remembers a given current position as the seek start, then passes the call on.
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;

    // The current position of the last seek, in 100-ns units; 0 before any seek.
    LONGLONG SeekStart();

private:
    CCritSec m_csSeekStart;
    LONGLONG m_seekStart;
};
