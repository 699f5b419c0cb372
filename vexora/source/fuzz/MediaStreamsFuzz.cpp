#include "MediaStreamsFuzz.h"

#include <cstdlib>

#include "AviStreamChecks.h"
#include "RiffFields.h"

#ifdef _WIN32
#include "AviMediaType.h"
#endif

namespace {

void Require(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}

// The bytes every non-empty frame of an offered uncompressed (BI_RGB or BI_BITFIELDS) video stream
// holds at least.
uint64_t RgbPictureBytes(const AviStream& stream)
{
    const uint8_t* header = stream.format.data();
    const uint32_t compression = LeU32(header + 16);
    if (stream.type != kAviVideoStream || (compression != 0 && compression != 3))
    {
        return 0;
    }
    return DibImageBytes(static_cast<int32_t>(LeU32(header + 4)), static_cast<int32_t>(LeU32(header + 8)),
                         LeU16(header + 14));
}

#ifdef _WIN32
// The media type the sources offer: given only for a stream the checks let through, and never
// promising a sample larger than the file's frames or a picture larger than a sample.
void CheckMediaType(const AviStream& stream, bool offerable, uint64_t picture)
{
    CMediaType type;
    if (FAILED(AviStreamMediaType(stream, type)))
    {
        return;
    }
    Require(offerable);
    if (*type.FormatType() == FORMAT_VideoInfo)
    {
        Require(type.FormatLength() >= sizeof(VIDEOINFOHEADER));
        const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader;
        Require(header.biWidth > 0 && header.biHeight != 0);
        Require(!type.IsFixedSize() || (type.GetSampleSize() == picture && header.biSizeImage >= picture));
        return;
    }
    Require(type.FormatLength() >= sizeof(WAVEFORMATEX));
    const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.Format());
    Require(wave->nBlockAlign != 0 && wave->nAvgBytesPerSec != 0 && type.GetSampleSize() == wave->nBlockAlign);
}
#endif

} // namespace

void CheckDescribedStreams(const std::vector<AviStream>& streams, size_t fileSize)
{
    for (const AviStream& stream : streams)
    {
        uint64_t bytes = 0;
        for (const AviChunk& chunk : stream.chunks)
        {
            Require(chunk.position <= fileSize && chunk.size <= fileSize - chunk.position);
            bytes += chunk.size;
        }
        const bool offerable = IsOfferableStream(stream);
        uint64_t picture = 0;
        if (offerable)
        {
            // Every position of the stream has a media time: the whole stream's does.
            int64_t time = 0;
            if (stream.type == kAviVideoStream)
            {
                Require(StreamStepsTime(stream.chunks.size(), stream.scale, stream.rate, time) && time >= 0);
                picture = RgbPictureBytes(stream);
                for (const AviChunk& chunk : stream.chunks)
                {
                    Require(chunk.size == 0 || chunk.size >= picture);
                }
            }
            else
            {
                Require(StreamStepsTime(bytes, 1, LeU32(stream.format.data() + 8), time) && time >= 0);
            }
        }
#ifdef _WIN32
        CheckMediaType(stream, offerable, picture);
#else
        (void)picture;
#endif
    }
}
