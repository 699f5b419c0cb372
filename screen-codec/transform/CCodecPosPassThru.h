// Seeking passed upstream from the codec filters' output pin, telling the filter's frame
// position where a seek goes and how long the stream is.
#pragma once

#include <streams.h>

class CCodecFramePosition;

class CCodecPosPassThru : public CPosPassThru
{
public:
    CCodecPosPassThru(LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin, CCodecFramePosition* pFramePosition);

    // A new current position becomes the frame position's seek, then the call goes upstream.
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    // Upstream's answer also gives the frame position the stream's frame count.
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;

private:
    // A position in the current time format as a frame number.
    LONGLONG ToFrames(LONGLONG position);

    CCodecFramePosition* m_pFramePosition;
};
