/*
 * Notes the current position given with a seek, under a lock of its own, before the seek goes
 * upstream.
 */
#include "CSpeechPosPassThru.h"

CSpeechPosPassThru::CSpeechPosPassThru(LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin)
    : CPosPassThru(NAME("Speech seeking pass-through"), pUnk, phr, pPin), m_seekStart(0)
{
}

STDMETHODIMP CSpeechPosPassThru::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                              DWORD dwStopFlags)
{
    // A call that moves only the stop position leaves the remembered start as it was. Recording
    // comes first because frames from the new position may arrive before the upstream call
    // returns.
    if (pCurrent != NULL && (dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning)
    {
        CAutoLock lock(&m_csSeekStart);
        m_seekStart = *pCurrent;
    }
    return CPosPassThru::SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

LONGLONG CSpeechPosPassThru::SeekStart()
{
    CAutoLock lock(&m_csSeekStart);
    return m_seekStart;
}
