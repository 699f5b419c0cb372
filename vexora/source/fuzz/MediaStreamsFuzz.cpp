#include "MediaStreamsFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "AviStreamChecks.h"
#include "AviStreamData.h"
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

// Whether a bitmap header and the colour table the platform reads behind it lie inside the
// `bytes` from the header's start: the header's own size (biSize, at least 40) places the table,
// after the three masks a 40-byte BI_BITFIELDS header is followed by; the table has biClrUsed
// entries (2^bits when 0), at most 2^bits up to 8 bits and 256 for deeper pictures. A deeper
// picture's table is needed only where `everyTable` asks for it (an offered type claims none it
// does not carry; a file's header may promise one its pixels do not need).
bool HoldsHeaderAndTable(const uint8_t* header, uint64_t bytes, bool everyTable)
{
    if (bytes < 40 || LeU32(header) < 40 || LeU32(header) > bytes)
    {
        return false;
    }
    const uint32_t bitCount = LeU16(header + 14);
    const uint64_t used = LeU32(header + 32);
    const uint64_t most = bitCount >= 1 && bitCount <= 8 ? uint64_t{1} << bitCount : 256;
    const bool indexed = bitCount >= 1 && bitCount <= 8;
    if (!indexed && !everyTable)
    {
        return true;
    }
    const uint64_t entries = indexed && used == 0 ? most : used < most ? used : most;
    uint64_t table = LeU32(header);
    if (LeU32(header + 16) == 3 && table < 52)
    {
        table = 52;
    }
    return entries == 0 || table + 4 * entries <= bytes;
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
        // Whatever reads the type (the platform's renderer, a decoder, the colour converter) finds
        // the header and its colour table inside the block; an uncompressed picture's header is
        // the 40-byte one its table follows.
        Require(HoldsHeaderAndTable(reinterpret_cast<const uint8_t*>(&header),
                                    type.FormatLength() - offsetof(VIDEOINFOHEADER, bmiHeader), true));
        Require((header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) ||
                header.biSize == sizeof(BITMAPINFOHEADER));
        Require(header.biWidth > 0 && header.biHeight != 0);
        // A picture the source decodes itself is offered as the 24-bit picture it delivers.
        const uint64_t offered =
            IsDecodedIndexedStream(stream) ? DibImageBytes(header.biWidth, header.biHeight, 24) : picture;
        Require(!type.IsFixedSize() || (type.GetSampleSize() == offered && header.biSizeImage >= offered));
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
                Require(HoldsHeaderAndTable(stream.format.data(), stream.format.size(), false));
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
