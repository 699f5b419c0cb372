// Fuzz entry for an AVI or WAV file as the toolkit's AVI source reads it: the reader, then what
// the source builds from each stream (checks, durations, media types), and the 8-bit pictures it
// decodes itself: the run-length first-frame check, then every frame decoded with the palette
// changes before it and written as 24-bit RGB into a buffer of exactly the picture's size, from
// the start as a run plays it and again from where a seek to the last frame starts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AviStreamChecks.h"
#include "AviStreamData.h"
#include "CAviMemorySource.h"
#include "CIndexedPicture.h"
#include "MediaFileReading.h"
#include "MediaStreamsFuzz.h"
#include "RiffFields.h"

namespace {

// Pictures past this are left undecoded here: a header may claim up to 256 MB over a few bytes,
// which would make each run slow without reaching any other code.
const uint64_t kLargestDecodedHere = 1u << 20;

// Decodes the stream's frames from `first` on, each written into the exact-size buffer.
void DecodeFrom(CAviByteSource& source, const AviStream& stream, size_t first, CIndexedPicture& picture,
                std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> frame;
    for (size_t i = first; i < stream.chunks.size(); ++i)
    {
        const AviChunk& chunk = stream.chunks[i];
        frame.resize(static_cast<size_t>(std::min<uint64_t>(chunk.size, picture.MostFrameBytes())));
        if (chunk.size == 0 || !source.Read(chunk.position, frame.data(), frame.size()) ||
            !picture.Decode(source, i, frame.data(), frame.size()))
        {
            continue;
        }
        picture.WriteRgb24(rgb.data());
    }
}

void DecodeFrames(CAviByteSource& source, const AviStream& stream)
{
    FirstRle8FrameIsWhole(source, stream);
    // Sized from the header (IsOfferableStream checked it holds one) before the picture is made.
    const uint8_t* header = stream.format.data();
    const uint64_t rgbBytes =
        DibImageBytes(static_cast<int32_t>(LeU32(header + 4)), static_cast<int32_t>(LeU32(header + 8)), 24);
    CIndexedPicture picture;
    if (rgbBytes > kLargestDecodedHere || !picture.Open(stream))
    {
        return;
    }
    // An exact-size buffer, so a write past the picture shows under the sanitizers.
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.Rgb24Bytes()));
    DecodeFrom(source, stream, 0, picture, rgb);
    if (!stream.chunks.empty())
    {
        picture.Restart();
        DecodeFrom(source, stream, picture.FirstFrameToDecode(stream.chunks.size() - 1), picture, rgb);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the file shows under the sanitizers.
    const std::vector<uint8_t> file(data, data + size);
    CAviMemorySource source(file.data(), file.size());
    std::vector<AviStream> streams;
    if (ReadMediaStreams(source, streams) == AviReadStatus::Ok)
    {
        CheckDescribedStreams(streams, size);
        for (const AviStream& stream : streams)
        {
            if (IsOfferableStream(stream) && IsDecodedIndexedStream(stream))
            {
                DecodeFrames(source, stream);
            }
        }
    }
    return 0;
}
