// Fuzz entry for the decoder: the first three bytes choose the picture size
// (1..64 x 1..64) and the key flag, the rest is one coded frame. The frame
// is decoded twice, so a damaged picture is also a difference frame's base.
#include "ScrCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t width = 1 + data[0] % 64;
    const int32_t height = 1 + data[1] % 64;
    const uint32_t flags = data[2] & 1u;
    // An exact-size copy, so a read past the frame shows under the sanitizers.
    const std::vector<uint8_t> frame(data + 3, data + size);
    CScrCodec codec;
    if (codec.ScrInitDecoder(width, height, 24) != 1)
        return 0;
    std::vector<uint8_t> output(static_cast<size_t>((width * 3 + 3) & ~3) * height);
    static const uint8_t kNoBytes[1] = {0};
    const auto* coded = reinterpret_cast<const SCR_FRAME*>(frame.empty() ? kNoBytes : frame.data());
    const auto length = static_cast<uint32_t>(frame.size());
    codec.ScrDecode(coded, output.data(), length, flags);
    codec.ScrDecode(coded, output.data(), length, flags ^ 1u);
    return 0;
}
