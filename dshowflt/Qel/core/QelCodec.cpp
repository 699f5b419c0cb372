/*
 * Converts one PCM block to a coded frame and a frame's payload back to PCM. Encoding goes from
 * samples to floats, then through the wavelet, the quantizer and the zerotree coder; decoding
 * undoes these steps in reverse order with the same parameters. Both directions check their
 * arguments first and work in local arrays sized for the largest block, so no state is kept
 * between blocks.
 */
#include "QelCodec.h"

#include "QelEzwDecoder.h"
#include "QelEzwEncoder.h"
#include "QelParams.h"
#include "QelQuantizer.h"
#include "QelResult.h"
#include "QelWavelet.h"

namespace {

// f clipped to [lo, hi] and truncated toward zero; NaN gives nan.
int32_t ClipTruncate(float f, float lo, float hi, int32_t nan)
{
    // Only a NaN differs from itself. It has to be caught first, since it would fail both range
    // tests and reach the cast.
    if (f != f)
        return nan;
    // The limits are applied before the cast because converting a float outside the int32_t range
    // is undefined.
    if (f <= lo)
        return static_cast<int32_t>(lo);
    if (f >= hi)
        return static_cast<int32_t>(hi);
    return static_cast<int32_t>(f);
}

} // namespace

void QelPcmToFloat(const QEL_CODEC_PARAMS& params, float* floats, const uint8_t* pcm)
{
    const uint32_t n = params.BlockSize;
    if (params.uBitsPerSample == 8)
    {
        for (uint32_t i = 0; i < n; ++i)
            floats[i] = static_cast<float>(int32_t(pcm[i]) - 128);
    }
    else if (params.uBitsPerSample == 16)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            // Built from single bytes, so pcm needs no 2-byte alignment.
            const uint16_t u = static_cast<uint16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
            floats[i] = static_cast<float>(static_cast<int16_t>(u));
        }
    }
}

void QelFloatToPcm(const QEL_CODEC_PARAMS& params, const float* floats, uint8_t* pcm)
{
    const uint32_t n = params.BlockSize;
    if (params.uBitsPerSample == 8)
    {
        // The offset is added before truncating, so fractions always go down: -0.5 becomes 127.5
        // and then 127, while the 16-bit path turns -0.5 into 0.
        for (uint32_t i = 0; i < n; ++i)
            pcm[i] = static_cast<uint8_t>(ClipTruncate(floats[i] + 128.0f, 0.0f, 255.0f, 128));
    }
    else if (params.uBitsPerSample == 16)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            const int32_t v = ClipTruncate(floats[i], -32768.0f, 32767.0f, 0);
            // Negative values wrap to their two's complement bits: -2 becomes 0xFFFE, stored as FE
            // FF.
            const uint16_t u = static_cast<uint16_t>(v);
            pcm[2 * i] = static_cast<uint8_t>(u);
            pcm[2 * i + 1] = static_cast<uint8_t>(u >> 8);
        }
    }
}

uint32_t QelEncodeBlock(const QEL_CODEC_PARAMS& params, uint8_t* frame, size_t frameCapacity, const uint8_t* pcm,
                        size_t pcmBytes, uint32_t budget, uint32_t blockNumber)
{
    const uint32_t blockBytes = QelPcmBlockBytes(params);
    if (blockBytes == 0 || pcm == nullptr || pcmBytes < blockBytes || frame == nullptr ||
        frameCapacity < kQelMinFrameCapacity)
        return 0;
    float floats[kQelMaxBlockSize];
    int32_t coeffs[kQelMaxBlockSize];
    QelPcmToFloat(params, floats, pcm);
    ForwardWavelet(params.uWaveletLevels, floats, params.BlockSize);
    QelQuantize(params, floats, coeffs);
    // The coder uses up coeffs as it works; that is harmless because the array is local and pcm is
    // only read.
    return EzwEncodeFrame(coeffs, params.BlockSize, frame, frameCapacity, budget, blockNumber);
}

int QelDecodeBlock(const QEL_CODEC_PARAMS& params, uint8_t* pcm, size_t pcmCapacity, const uint8_t* payload,
                   size_t payloadLength)
{
    const uint32_t blockBytes = QelPcmBlockBytes(params);
    if (blockBytes == 0)
        return QEL_E_PARAMS;
    if (pcm == nullptr || pcmCapacity < blockBytes)
        return QEL_E_BUFFER;
    if (payload == nullptr || payloadLength < 2 || payloadLength > 0xFFFF)
        return QEL_E_FRAME;
    int32_t coeffs[kQelMaxBlockSize];
    float floats[kQelMaxBlockSize];
    // pcm is not touched until the last step, so a failure here leaves the caller's buffer as it
    // was.
    const int result = EzwDecodeFrame(coeffs, params.BlockSize, payload, static_cast<uint32_t>(payloadLength));
    if (result != QEL_OK)
        return result;
    QelDequantize(params, coeffs, floats);
    InverseWavelet(params.uWaveletLevels, floats, params.BlockSize);
    QelFloatToPcm(params, floats, pcm);
    return QEL_OK;
}
