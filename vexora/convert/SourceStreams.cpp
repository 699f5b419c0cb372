/*
 * Walks a source filter's output pins and gathers one figure over them, a mask of stream kinds or
 * the longest duration. Both functions give ForEachOutput a visitor, which gets each pin with the
 * major type it offers first. Pins that cannot be asked or offer no type are skipped, so a source
 * that cannot be read gives 0.
 */
#include "SourceStreams.h"

#include <algorithm>
#include <functional>

#include "ComPtr.h"

namespace {

// Calls `visit` for each output pin of the source with the major type of its first media type.
void ForEachOutput(IBaseFilter* pSource, const std::function<void(IPin*, const GUID&)>& visit)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(pSource->EnumPins(pins.Receive())))
    {
        return;
    }
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction;
        ComPtr<IEnumMediaTypes> types;
        if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT ||
            FAILED(pin->EnumMediaTypes(types.Receive())))
        {
            continue;
        }
        AM_MEDIA_TYPE* pType = NULL;
        if (types->Next(1, &pType, NULL) == S_OK && pType != NULL)
        {
            // Copied out because DeleteMediaType frees the structure that holds it.
            const GUID major = pType->majortype;
            DeleteMediaType(pType);
            visit(pin.Get(), major);
        }
    }
}

} // namespace

long StreamMaskOf(IBaseFilter* pSource)
{
    long mask = 0;
    // Two audio pins give the same mask as one, and other major types add no bit.
    ForEachOutput(pSource, [&mask](IPin*, const GUID& major) {
        if (major == MEDIATYPE_Video)
        {
            mask |= VexoraConvertVideoStream;
        }
        else if (major == MEDIATYPE_Audio)
        {
            mask |= VexoraConvertAudioStream;
        }
    });
    return mask;
}

double DurationOf(IBaseFilter* pSource)
{
    LONGLONG longest = 0;
    ForEachOutput(pSource, [&longest](IPin* pPin, const GUID&) {
        ComPtr<IMediaSeeking> seeking;
        LONGLONG duration = 0;
        if (SUCCEEDED(pPin->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking.Receive()))) &&
            SUCCEEDED(seeking->GetDuration(&duration)))
        {
            longest = std::max(longest, duration);
        }
    });
    // Durations come in 100-ns units, the default time format of IMediaSeeking: 25000000 becomes
    // 2.5.
    return static_cast<double>(longest) / 10000000.0;
}
