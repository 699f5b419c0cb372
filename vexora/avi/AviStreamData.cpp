/*
 * Answers questions about a video stream from its format block, going to the file only for palette
 * changes and the first run-length frame. A colour table begins as FormatColourTable's copy and is
 * then carried forward by ApplyPaletteChangesBefore. Nothing is kept here between calls: the
 * caller holds both the table and its place among the changes.
 */
#include "AviStreamData.h"

#include <algorithm>
#include <new>

#include "AviPaletteChange.h"
#include "AviStreamChecks.h"
#include "RiffFields.h"
#include "Rle8Frame.h"

namespace {

const uint32_t kUncompressedCode = 0;
const uint32_t kRunLengthCode = 1;
const uint32_t kMostIndexBits = 8;
const size_t kLeastHeaderBytes = 40;

int32_t HeaderI32(const AviStream& stream, size_t at)
{
    return static_cast<int32_t>(LeU32(stream.format.data() + at));
}

} // namespace

std::vector<uint8_t> FormatColourTable(const AviStream& stream)
{
    DibColourTable table;
    // The order of these tests matters: the depth at byte 14 is read only once DibColourTableOf
    // has accepted a header of at least 40 bytes.
    if (stream.type != kAviVideoStream || !DibColourTableOf(stream.format.data(), stream.format.size(), table) ||
        LeU16(stream.format.data() + 14) > kMostIndexBits)
    {
        return {};
    }
    // Inside the block: DibColourTableOf checked it.
    const uint8_t* colours = stream.format.data() + table.offset;
    return std::vector<uint8_t>(colours, colours + size_t{table.entries} * 4);
}

// Works only forwards, stopping at the first change placed after `frame`: with changes at frames
// 0, 5 and 9 and `next` 0, asking for frame 5 tries two and leaves `next` at 2. To go back, a
// caller has to start again from the format's table and `next` 0.
void ApplyPaletteChangesBefore(CAviByteSource& file, const AviStream& stream, uint64_t frame, size_t& next,
                               std::vector<uint8_t>& table)
{
    std::vector<uint8_t> data;
    for (; next < stream.paletteChanges.size() && stream.paletteChanges[next].frame <= frame; ++next)
    {
        const AviPaletteChange& change = stream.paletteChanges[next];
        // What lies past the most a change holds is no part of it.
        data.resize(std::min<uint32_t>(change.size, kLargestPaletteChangeBytes));
        if (file.Read(change.position, data.data(), data.size()))
        {
            ApplyPaletteChange(data.data(), data.size(), table);
        }
    }
}

bool IsRle8Stream(const AviStream& stream)
{
    return stream.type == kAviVideoStream && stream.format.size() >= kLeastHeaderBytes &&
           LeU32(stream.format.data() + 16) == kRunLengthCode && LeU16(stream.format.data() + 14) == 8;
}

bool IsDecodedIndexedStream(const AviStream& stream)
{
    if (IsRle8Stream(stream))
    {
        return true;
    }
    return stream.type == kAviVideoStream && stream.format.size() >= kLeastHeaderBytes &&
           !stream.paletteChanges.empty() && LeU32(stream.format.data() + 16) == kUncompressedCode &&
           LeU16(stream.format.data() + 14) == 8;
}

bool FirstRle8FrameIsWhole(CAviByteSource& file, const AviStream& stream)
{
    if (!IsRle8Stream(stream))
    {
        return true;
    }
    const int32_t width = HeaderI32(stream, 4);
    const int32_t height = HeaderI32(stream, 8);
    // A run-length picture is stored bottom-up, and no side is past what IsOfferableStream lets
    // through for a coded picture (16384).
    if (width <= 0 || height <= 0)
    {
        return false;
    }
    const auto first =
        std::find_if(stream.chunks.begin(), stream.chunks.end(), [](const AviChunk& chunk) { return chunk.size != 0; });
    // With no data in any chunk there is no frame to reject.
    if (first == stream.chunks.end())
    {
        return true;
    }
    Rle8Picture picture;
    picture.width = static_cast<uint32_t>(width);
    picture.height = static_cast<uint32_t>(height);
    std::vector<uint8_t> data;
    try
    {
        // The picture's own limit caps the buffer, so a chunk claiming far more than its frame
        // could need does not set the allocation.
        data.resize(
            static_cast<size_t>(std::min<uint64_t>(first->size, MostRle8FrameBytes(picture.width, picture.height))));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return file.Read(first->position, data.data(), data.size()) && DecodeRle8Frame(data.data(), data.size(), picture);
}
