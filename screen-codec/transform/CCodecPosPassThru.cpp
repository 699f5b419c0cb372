/*
 * Watches seek and duration calls on their way upstream and hands their positions, converted to
 * frames, to the shared frame position object.
 */
#include "CCodecPosPassThru.h"

#include "CCodecFramePosition.h"

CCodecPosPassThru::CCodecPosPassThru(LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin, CCodecFramePosition* pFramePosition)
    : CPosPassThru(NAME("Codec seeking pass-through"), pUnk, phr, pPin), m_pFramePosition(pFramePosition)
{
}

LONGLONG CCodecPosPassThru::ToFrames(LONGLONG position)
{
    GUID format = TIME_FORMAT_MEDIA_TIME;
    GetTimeFormat(&format);
    // In media time, 10 s is 100000000 units, and 100000000 / 333333 gives frame 300; the division
    // drops the remainder.
    return format == TIME_FORMAT_FRAME ? position : position / CCodecFramePosition::FRAME_DURATION;
}

STDMETHODIMP CCodecPosPassThru::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                             DWORD dwStopFlags)
{
    // A call that changes only the stop position must not move the frame count.
    if (pCurrent != NULL && (dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning)
    {
        m_pFramePosition->OnSeek(ToFrames(*pCurrent));
    }
    return CPosPassThru::SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

STDMETHODIMP CCodecPosPassThru::GetDuration(LONGLONG* pDuration)
{
    const HRESULT hr = CPosPassThru::GetDuration(pDuration);
    if (SUCCEEDED(hr) && pDuration != NULL)
    {
        m_pFramePosition->OnDuration(ToFrames(*pDuration));
    }
    return hr;
}
