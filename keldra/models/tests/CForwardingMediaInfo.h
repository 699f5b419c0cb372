// A media information object for the cases the real one cannot produce: it forwards every call
// to a real object, and a test overrides the few calls whose answer it scripts.
#pragma once

#include <windows.h>

#include "CForwardingDispatch.h"
#include "VexoraCapture.h"

class CForwardingMediaInfo : public CForwardingDispatch<IVexoraMediaInfo, &IID_IVexoraMediaInfo>
{
public:
    explicit CForwardingMediaInfo(IVexoraMediaInfo* pReal) : CForwardingDispatch(pReal) {}

    KELDRA_FORWARD_PROPERTY(SourceFile, BSTR)
    KELDRA_FORWARD_GET(StreamCount, LONG)
    KELDRA_FORWARD_PROPERTY(SelectedStream, LONG)
    KELDRA_FORWARD_GET(MajorType, BSTR)
    KELDRA_FORWARD_GET(FormatValue, LONG)
    KELDRA_FORWARD_GET(MediaType, IVexoraMediaType*)
    KELDRA_FORWARD_GET(CompressionName, BSTR)
    KELDRA_FORWARD_GET(Duration, double)
    KELDRA_FORWARD_GET(PlayLength, double)
    KELDRA_FORWARD_GET(FrameWidth, LONG)
    KELDRA_FORWARD_GET(FrameHeight, LONG)
    KELDRA_FORWARD_GET(FrameCount, LONG)
    KELDRA_FORWARD_GET(FrameRate, double)
    KELDRA_FORWARD_GET(VideoDataRate, LONG)
    KELDRA_FORWARD_GET(AudioDataRate, LONG)
    KELDRA_FORWARD_GET(SampleSize, LONG)
    KELDRA_FORWARD_GET(SampleRate, LONG)
    KELDRA_FORWARD_GET(BitsPerSample, LONG)
    KELDRA_FORWARD_GET(Channels, LONG)
    KELDRA_FORWARD(Reset, (), ())
    KELDRA_FORWARD(Close, (), ())
};
