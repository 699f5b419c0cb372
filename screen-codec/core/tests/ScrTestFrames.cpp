/*
 * Runs pictures through a codec and takes the coded frames apart for the tests. Encoding hands
 * back a byte vector that decoding accepts as it is, or that a test can first edit through the
 * little-endian helpers. Those helpers check bounds, so a truncated table throws
 * std::out_of_range.
 */
#include "ScrTestFrames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;
} // namespace

ScrEncoded EncodeFrame(CScrCodec& codec, const ScrTestPicture& picture)
{
    std::vector<uint8_t> output(picture.bytes.size() + kGuardBytes, kGuard);
    ScrEncoded encoded;
    // Starts too large, so an encoder that reports success without setting the length fails the
    // size check.
    uint32_t length = 0xFFFFFFFFu;
    encoded.result = codec.ScrEncode(picture.bytes.data(), output.data(), &length, &encoded.keyFrame);
    EXPECT_TRUE(std::all_of(output.end() - kGuardBytes, output.end(), [](uint8_t b) { return b == kGuard; }))
        << "the encoder wrote past the image size";
    if (encoded.result == 1)
    {
        EXPECT_LE(length, picture.bytes.size());
        // EXPECT_LE does not stop the function, so the copy is capped to keep guard bytes out of
        // the frame.
        encoded.frame.assign(output.begin(), output.begin() + std::min<size_t>(length, picture.bytes.size()));
    }
    return encoded;
}

uint32_t ReadLe(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return value;
}

void WriteLe(std::vector<uint8_t>& bytes, size_t at, int size, uint32_t value)
{
    for (int i = 0; i < size; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<ScrTestEntry> FrameEntries(const std::vector<uint8_t>& frame)
{
    const uint32_t count = ReadLe(frame, 0, 2);
    std::vector<ScrTestEntry> entries;
    // Streams follow the 2-byte count and the 12-byte entries: with two entries the first starts
    // at 26, and if it has 100 bytes the second starts at 126.
    size_t offset = 2 + 12 * size_t{count};
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t at = 2 + 12 * size_t{i};
        ScrTestEntry entry{ReadLe(frame, at, 2),     ReadLe(frame, at + 2, 2), ReadLe(frame, at + 4, 2),
                           ReadLe(frame, at + 6, 2), ReadLe(frame, at + 8, 4), offset};
        offset += entry.bytes;
        entries.push_back(entry);
    }
    return entries;
}

int32_t DecodeFrame(CScrCodec& codec, const std::vector<uint8_t>& frame, uint32_t flags, ScrTestPicture* output)
{
    // Copy the frame so that a read past its end shows under the sanitizers.
    std::vector<uint8_t> input(frame);
    static const uint8_t kEmpty[1] = {0};
    // data() of an empty vector may be null, so an empty frame passes a real address with size 0.
    const uint8_t* bytes = input.empty() ? kEmpty : input.data();
    return codec.ScrDecode(reinterpret_cast<const SCR_FRAME*>(bytes), output->bytes.data(),
                           static_cast<uint32_t>(input.size()), flags);
}
