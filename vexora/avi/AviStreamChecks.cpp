#include "AviStreamChecks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "AviStreamData.h"
#include "RiffFields.h"

namespace {

const double kMediaUnitsPerSecond = 10000000.0;
// The 40-byte bitmap header, the least a picture's header holds: its fields up to biClrImportant.
const uint32_t kCheckedBitmapBytes = 40;
// WAVEFORMAT: tag, channels, rate, bytes per second, block align; PCMWAVEFORMAT adds the bits.
const uint32_t kCheckedWaveBytes = 16;
const uint32_t kRgbCompression = 0;
const uint32_t kBitfieldsCompression = 3;
// Where the colour masks of a BI_BITFIELDS picture start: after the 40-byte header (inside a
// larger header, which has them at the same place).
const size_t kMasksOffset = 40;
const uint64_t kMasksBytes = 12;
const uint32_t kColourEntryBytes = 4;
// The deepest picture whose pixels index a colour table, and the most entries an optimising table
// of a deeper picture is taken to have (VIDEOINFO's iPALETTE_COLORS).
const uint32_t kDeepestIndexedPixel = 8;
const uint32_t kLargestOptimisingTable = 256;

struct KnownMasks
{
    AviBitfields layout;
    uint32_t bitCount;
    uint32_t masks[3];
};
const KnownMasks kKnownMasks[] = {
    {AviBitfields::Rgb565, 16, {0xF800, 0x07E0, 0x001F}},
    {AviBitfields::Rgb555, 16, {0x7C00, 0x03E0, 0x001F}},
    {AviBitfields::Rgb32, 32, {0xFF0000, 0x00FF00, 0x0000FF}},
};
// Bits per pixel a decoder's output picture takes at most.
const uint32_t kWidestPixel = 32;
// What a coded picture may claim: no side past what a screen or camera gives.
const int64_t kLargestCodedSide = 16384;

int32_t LeI32(const uint8_t* p)
{
    return static_cast<int32_t>(LeU32(p));
}

// Whether a picture a decoder makes (or the AVI source decodes itself) is of a size it may make.
bool IsDecodablePictureSize(int64_t width, int64_t height)
{
    const uint64_t decoded = DibImageBytes(width, height, kWidestPixel);
    return decoded != 0 && decoded <= kLargestDecodedPictureBytes && width <= kLargestCodedSide &&
           height <= kLargestCodedSide && -height <= kLargestCodedSide;
}

bool ChunksFitSamples(const AviStream& stream, uint64_t& total)
{
    total = 0;
    for (const AviChunk& chunk : stream.chunks)
    {
        if (chunk.size > kLargestSampleBytes)
        {
            return false;
        }
        total += chunk.size;
    }
    return true;
}

bool IsOfferableVideo(const AviStream& stream)
{
    DibColourTable table;
    if (!DibColourTableOf(stream.format.data(), stream.format.size(), table))
    {
        return false;
    }
    const uint8_t* header = stream.format.data();
    const int64_t width = LeI32(header + 4);
    const int64_t height = LeI32(header + 8);
    const uint32_t bitCount = LeU16(header + 14);
    const uint32_t compression = LeU32(header + 16);
    int64_t duration = 0;
    if (!StreamStepsTime(stream.chunks.size(), stream.scale, stream.rate, duration))
    {
        return false;
    }
    if (compression == kBitfieldsCompression && BitfieldsLayout(stream.format) == AviBitfields::None)
    {
        return false;
    }
    // The pictures made for a coded picture, for an 8-bit one the AVI source decodes itself and
    // for an uncompressed one no frame holds (a file of empty frames) are sized from the header
    // alone: each is bound as a decoded picture. Any other uncompressed picture's frames hold it
    // whole, so the file's own size bounds it.
    const bool coded = compression != kRgbCompression && compression != kBitfieldsCompression;
    const bool held =
        std::any_of(stream.chunks.begin(), stream.chunks.end(), [](const AviChunk& chunk) { return chunk.size != 0; });
    if ((coded || IsDecodedIndexedStream(stream) || !held) && !IsDecodablePictureSize(width, height))
    {
        return false;
    }
    if (coded)
    {
        return true;
    }
    const uint64_t image = DibImageBytes(width, height, bitCount);
    if (image == 0)
    {
        return false;
    }
    for (const AviChunk& chunk : stream.chunks)
    {
        // An empty chunk is a dropped frame; any other holds the whole picture.
        if (chunk.size != 0 && chunk.size < image)
        {
            return false;
        }
    }
    return true;
}

bool IsOfferableAudio(const AviStream& stream, uint64_t bytes)
{
    if (stream.format.size() < kCheckedWaveBytes)
    {
        return false;
    }
    const uint32_t perSecond = LeU32(stream.format.data() + 8);
    const uint32_t blockAlign = LeU16(stream.format.data() + 12);
    int64_t duration = 0;
    return blockAlign != 0 && perSecond != 0 && StreamStepsTime(bytes, 1, perSecond, duration);
}

} // namespace

AviBitfields BitfieldsLayout(const std::vector<uint8_t>& format)
{
    if (format.size() < kCheckedBitmapBytes)
    {
        return AviBitfields::None;
    }
    const uint32_t bitCount = LeU16(format.data() + 14);
    const bool hasMasks = format.size() >= kMasksOffset + 12;
    if (!hasMasks)
    {
        // BI_BITFIELDS says the masks are not the 5-5-5 that BI_RGB means at 16 bits: the one
        // other 16-bit layout, 5-6-5; at 32 bits, 8-8-8.
        return bitCount == 16 ? AviBitfields::Rgb565 : bitCount == 32 ? AviBitfields::Rgb32 : AviBitfields::None;
    }
    for (const KnownMasks& known : kKnownMasks)
    {
        const uint8_t* masks = format.data() + kMasksOffset;
        if (known.bitCount == bitCount && LeU32(masks) == known.masks[0] && LeU32(masks + 4) == known.masks[1] &&
            LeU32(masks + 8) == known.masks[2])
        {
            return known.layout;
        }
    }
    return AviBitfields::None;
}

void BitfieldsMasks(AviBitfields layout, uint32_t masks[3])
{
    for (const KnownMasks& known : kKnownMasks)
    {
        if (known.layout == layout)
        {
            masks[0] = known.masks[0];
            masks[1] = known.masks[1];
            masks[2] = known.masks[2];
        }
    }
}

bool DibColourTableOf(const uint8_t* header, uint64_t blockBytes, DibColourTable& table)
{
    if (blockBytes < kCheckedBitmapBytes)
    {
        return false;
    }
    const uint64_t headerBytes = LeU32(header);
    const uint32_t bitCount = LeU16(header + 14);
    const uint32_t clrUsed = LeU32(header + 32);
    if (headerBytes < kCheckedBitmapBytes || headerBytes > blockBytes)
    {
        return false;
    }
    const bool indexed = bitCount >= 1 && bitCount <= kDeepestIndexedPixel;
    uint32_t entries = 0;
    if (indexed)
    {
        const uint32_t all = 1u << bitCount;
        entries = clrUsed == 0 || clrUsed > all ? all : clrUsed;
    }
    else
    {
        entries = clrUsed > kLargestOptimisingTable ? kLargestOptimisingTable : clrUsed;
    }
    uint64_t offset = headerBytes;
    if (LeU32(header + 16) == kBitfieldsCompression && offset < kMasksOffset + kMasksBytes)
    {
        offset = kMasksOffset + kMasksBytes;
    }
    // Under 2^32 + 2^10 each: no sum wraps.
    if (entries != 0 && offset + uint64_t{entries} * kColourEntryBytes > blockBytes)
    {
        // An indexed picture has no colours without its table; a deeper one's colours are its
        // pixels', whatever becomes of a table it promised.
        if (indexed)
        {
            return false;
        }
        entries = 0;
    }
    table.offset = offset;
    table.entries = entries;
    return true;
}

uint64_t DibImageBytes(int64_t width, int64_t height, uint32_t bitCount)
{
    const int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || width > INT32_MAX || rows == 0 || rows > INT32_MAX || bitCount == 0 || bitCount > kWidestPixel)
    {
        return 0;
    }
    // Below 2^37 and 2^31: the product stays far inside 64 bits.
    const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    const uint64_t bytes = stride * static_cast<uint64_t>(rows);
    return bytes <= kLargestSampleBytes ? bytes : 0;
}

bool StreamStepsTime(uint64_t count, uint64_t scale, uint64_t rate, int64_t& time)
{
    time = 0;
    if (rate == 0)
    {
        return true;
    }
    // Worked out in floating point: 1e7 * 2^64 * 2^32 needs more than 64 bits.
    const double exact = kMediaUnitsPerSecond * static_cast<double>(count) * static_cast<double>(scale) / rate + 0.5;
    if (!(exact < 9.2e18))
    {
        return false;
    }
    time = static_cast<int64_t>(exact);
    return true;
}

bool IsOfferableStream(const AviStream& stream)
{
    uint64_t bytes = 0;
    if (!ChunksFitSamples(stream, bytes))
    {
        return false;
    }
    if (stream.type == kAviVideoStream)
    {
        return IsOfferableVideo(stream);
    }
    if (stream.type == kAviAudioStream)
    {
        return IsOfferableAudio(stream, bytes);
    }
    return false;
}
