// Fuzz entry of the speech codec core. The first byte chooses what the rest of the input is:
// a coded frame for the decoder, PCM for the encoder (whose frame must then decode), a
// parameter block, or stored options and a format block. Broken promises abort.
#include "QelCarry.h"
#include "QelCodec.h"
#include "QelEncoderOptions.h"
#include "QelEzwDecoder.h"
#include "QelEzwEncoder.h"
#include "QelFrameHeader.h"
#include "QelParams.h"
#include "QelQuantizer.h"
#include "QelResult.h"
#include "QelWavelet.h"

#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

QEL_CODEC_PARAMS ParamsFor(uint8_t selector)
{
    static const uint32_t kBlockSizes[4] = {128, 256, 512, 1024};
    const uint32_t bits = (selector & 4) != 0 ? 16 : 8;
    return QelBuildCodecParams(1, 8000, bits, bits / 8, kBlockSizes[selector & 3], 0);
}

// Decodes a frame and checks that nothing is written past the block.
void DecodeFrame(const QEL_CODEC_PARAMS& params, const uint8_t* frame, size_t size)
{
    static uint8_t pcm[2048 + 16];
    const uint32_t blockBytes = QelPcmBlockBytes(params);
    std::memset(pcm + blockBytes, 0x5A, 16);
    QelFrameInfo info;
    if (QelCheckFrameHeader(frame, size, &info))
        Require(QelDecodeBlock(params, pcm, blockBytes, info.payload, info.payloadLength) == QEL_OK);
    // The payload taken as it comes, without the header check.
    const int result = QelDecodeBlock(params, pcm, blockBytes, frame, size);
    Require(result == (size < 2 || size > 0xFFFF ? QEL_E_FRAME : QEL_OK));
    for (int i = 0; i < 16; ++i)
        Require(pcm[blockBytes + i] == 0x5A);
}

// Encodes PCM with a budget and a frame buffer taken from the input; the frame must fit the
// buffer, pass the decoder's check and decode, and without limits carry every coefficient.
void EncodeBlock(const QEL_CODEC_PARAMS& params, const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const uint32_t budget = data[0] | (data[1] << 8);
    const size_t capacity = data[2] == 0 ? 65536 : kQelMinFrameCapacity + data[2] * 8u;
    data += 3;
    size -= 3;
    const uint32_t blockBytes = QelPcmBlockBytes(params);
    static uint8_t pcm[2048];
    for (uint32_t i = 0; i < blockBytes; ++i)
        pcm[i] = size != 0 ? data[i % size] : 0;
    static uint8_t frame[65536 + 16];
    std::memset(frame + capacity, 0x5A, 16);
    const uint32_t length = QelEncodeBlock(params, frame, capacity, pcm, blockBytes, budget, 1);
    Require(length > kQelFrameHeaderSize && length <= capacity);
    for (int i = 0; i < 16; ++i)
        Require(frame[capacity + i] == 0x5A);
    DecodeFrame(params, frame, length);

    if (capacity == 65536 && budget < 2)
    {
        float floats[kQelMaxBlockSize];
        int32_t quantized[kQelMaxBlockSize];
        int32_t decoded[kQelMaxBlockSize];
        QelPcmToFloat(params, floats, pcm);
        ForwardWavelet(params.uWaveletLevels, floats, params.BlockSize);
        QelQuantize(params, floats, quantized);
        for (uint32_t i = 0; i < params.BlockSize; ++i)
        {
            // Frames carry magnitudes up to 65535 (other weights can give larger values).
            if (quantized[i] > 65535)
                quantized[i] = 65535;
            else if (quantized[i] < -65535)
                quantized[i] = -65535;
        }
        QelFrameInfo info;
        Require(QelCheckFrameHeader(frame, length, &info));
        Require(EzwDecodeFrame(decoded, params.BlockSize, info.payload, info.payloadLength) == QEL_OK);
        Require(std::memcmp(decoded, quantized, params.BlockSize * sizeof(int32_t)) == 0);
    }
}

// A parameter block from the input: whatever passes validation must code and decode.
void ForeignParams(const uint8_t* data, size_t size)
{
    if (size < kQelParamsSize)
        return;
    QEL_CODEC_PARAMS params;
    std::memcpy(&params, data, sizeof params);
    if (!QelValidateParams(params))
        return;
    DecodeFrame(params, data + kQelParamsSize, size - kQelParamsSize);
    EncodeBlock(params, data + kQelParamsSize, size - kQelParamsSize);
}

// Stored options, a format block and the block cutter over input-sized chunks.
void Records(const uint8_t* data, size_t size)
{
    QEL_ENCODER_OPTIONS options;
    const bool taken = QelReadEncoderOptions(data, size < 40 ? size : 32, &options);
    Require(QelIsValidBlockSize(options.BlockSize));
    QEL_FORMAT_BLOCK block;
    if (QelReadFormatBlock(data, size, &block))
        Require(QelPcmBlockBytes(block.params) != 0);

    const QEL_CODEC_PARAMS params = ParamsFor(size != 0 ? data[0] : 0);
    QelCarry carry;
    Require(carry.Start(params));
    const uint32_t blockBytes = QelPcmBlockBytes(params);
    size_t offset = 0;
    while (offset < size)
    {
        size_t chunk = (data[offset] * 13u + (taken ? 1 : 7)) % 3000;
        chunk = chunk < size - offset ? chunk : size - offset;
        const uint8_t* p = data + offset;
        size_t bytes = chunk;
        while (const uint8_t* b = carry.NextBlock(p, bytes))
        {
            // Every byte of a handed-out block is readable.
            uint32_t sum = 0;
            for (uint32_t i = 0; i < blockBytes; ++i)
                sum += b[i];
            Require(sum <= 255u * blockBytes);
        }
        Require(bytes == 0 && carry.HeldSamples() < params.BlockSize);
        offset += chunk == 0 ? 1 : chunk;
    }
    carry.FinishBlock();
    Require(carry.HeldSamples() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const QEL_CODEC_PARAMS params = ParamsFor(selector);
    switch ((selector >> 3) & 3)
    {
    case 0:
        DecodeFrame(params, data + 1, size - 1);
        break;
    case 1:
        EncodeBlock(params, data + 1, size - 1);
        break;
    case 2:
        ForeignParams(data + 1, size - 1);
        break;
    default:
        Records(data + 1, size - 1);
        break;
    }
    return 0;
}
