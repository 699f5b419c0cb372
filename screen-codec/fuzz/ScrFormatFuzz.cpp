// Fuzz entry for the codec's format glue, fed what an AVI file and a caller hand in: a KSCR format
// block (the 40-byte bitmap header and the 12-byte tail, as a stream's format chunk holds it), the
// codec's 5-byte state record, then picture bytes. A block the glue takes must give sizes that
// agree with each other and fit the platform's buffers; a small picture of such a geometry is then
// coded with the record's settings and decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ScrCodec.h"
#include "ScrFormatBlock.h"
#include "ScrFormatTail.h"

namespace {

constexpr size_t kBlockSize = kScrBitmapHeaderSize;
constexpr size_t kStateSize = sizeof(SCR_CODEC_STATE);

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The sizes of a geometry the glue takes agree with each other and fit signed 32-bit buffers.
void CheckGeometry(const ScrGeometry& geometry)
{
    Require(geometry.width >= 1 && geometry.height >= 1);
    Require(geometry.stride % 4 == 0 && geometry.stride >= 3u * static_cast<uint32_t>(geometry.width));
    Require(static_cast<uint64_t>(geometry.stride) * static_cast<uint64_t>(geometry.height) == geometry.imageSize);
    Require(ScrEncoderBufferSize(geometry.imageSize) <= INT32_MAX);
}

// Codes one picture from the input's bytes with the record's settings and decodes it again.
void CodePicture(const ScrGeometry& geometry, const SCR_CODEC_STATE& state, const uint8_t* data, size_t size)
{
    CScrCodec encoder;
    encoder.ScrSetKeyFrameSpacing(state.keyFrameSpacing);
    encoder.ScrSetEncodingQuality(state.qFactor);
    if (encoder.ScrInitEncoder(geometry.width, geometry.height, 24) != SCR_OK || encoder.ScrStartEncoding() != SCR_OK)
        return;
    std::vector<uint8_t> picture(geometry.imageSize);
    for (size_t i = 0; i < picture.size() && size > 0; ++i)
        picture[i] = data[i % size];
    std::vector<uint8_t> coded(ScrEncoderBufferSize(geometry.imageSize));
    CScrCodec decoder;
    if (decoder.ScrInitDecoder(geometry.width, geometry.height, 24) != SCR_OK || decoder.ScrStartDecoding() != SCR_OK)
        return;
    std::vector<uint8_t> output(geometry.imageSize);
    for (int frame = 0; frame < 2; ++frame)
    {
        uint32_t length = static_cast<uint32_t>(coded.size());
        int keyFrame = 0;
        if (encoder.ScrEncode(picture.data(), coded.data(), &length, &keyFrame) != SCR_OK)
            return;
        Require(length <= coded.size());
        decoder.ScrDecode(reinterpret_cast<const SCR_FRAME*>(coded.data()), output.data(), length, keyFrame ? 1u : 0u);
        picture[frame % picture.size()] ^= 0x55;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy of the block, so a read past it shows under the sanitizers.
    const std::vector<uint8_t> block(data, data + (size < kBlockSize ? size : kBlockSize));
    ScrGeometry geometry{};
    if (!ScrIsKscrFormatBlock(block.data(), block.size(), &geometry))
        return 0;
    Require(block.size() == kBlockSize);
    CheckGeometry(geometry);
    const std::vector<uint8_t> record(data + kBlockSize,
                                      data + (size < kBlockSize + kStateSize ? size : kBlockSize + kStateSize));
    SCR_CODEC_STATE state{};
    if (!ScrReadCodecState(record.data(), static_cast<int64_t>(record.size()), &state))
        return 0;
    // Only small pictures are coded, so every input runs fast.
    if (geometry.imageSize <= 64 * 64 * 3)
        CodePicture(geometry, state, data + kBlockSize + kStateSize, size - kBlockSize - kStateSize);
    return 0;
}
