/*
 * Builds, checks and serialises the codec settings. The builder copies its arguments without
 * judging them, so a bad block size or sample width is caught later by the validator, which the
 * block-size calculation and the format-block reader both run. The format block embeds the whole
 * parameter block, so a stream carries what is needed to decode it.
 */
#include "QelParams.h"

#include <cmath>
#include <cstring>

bool QelIsValidBlockSize(uint32_t blockSize)
{
    return blockSize == 128 || blockSize == 256 || blockSize == 512 || blockSize == 1024;
}

QEL_CODEC_PARAMS QelBuildCodecParams(uint32_t channels, uint32_t samplesPerSec, uint32_t bitsPerSample,
                                     uint32_t blockAlign, uint32_t blockSize, uint32_t maxSilentPower)
{
    QEL_CODEC_PARAMS p = {};
    p.uSize = kQelParamsSize;
    p.uHeaderSize = kQelFrameHeaderSize;
    p.uChannels = channels;
    p.uSamplesPerSec = samplesPerSec;
    p.uBitsPerSample = bitsPerSample;
    p.uReserved0 = 0;
    p.uWaveletLevels = kQelWaveletLevels;
    p.uReserved1 = 1;
    p.BlockSize = blockSize;
    p.MaxSilentPower = maxSilentPower;
    p.uBlockAlign = blockAlign;
    p.uMax8 = 255;
    p.uMax16 = 65535;
    p.uMax24 = 16777215;
    p.uMax32 = 0xFFFFFFFFu;
    p.fLowBandWeight = 1.0f;
    for (float& w : p.fBandWeight)
        w = 1.0f;
    return p;
}

static bool IsUsableWeight(float w)
{
    // QelDequantize divides by these weights, so a zero would turn coefficients into infinities or
    // NaN.
    return std::isfinite(w) && w != 0.0f;
}

bool QelValidateParams(const QEL_CODEC_PARAMS& params)
{
    if (params.uSize != kQelParamsSize || params.uSamplesPerSec == 0)
        return false;
    if (params.uBitsPerSample != 8 && params.uBitsPerSample != 16)
        return false;
    if (params.uWaveletLevels != kQelWaveletLevels || !QelIsValidBlockSize(params.BlockSize))
        return false;
    if (!IsUsableWeight(params.fLowBandWeight))
        return false;
    for (float w : params.fBandWeight)
    {
        if (!IsUsableWeight(w))
            return false;
    }
    return true;
}

uint32_t QelPcmBlockBytes(const QEL_CODEC_PARAMS& params)
{
    if (!QelValidateParams(params))
        return 0;
    // For example, 512 samples of 16 bits take 1024 bytes. Validation has limited the width to 8
    // or 16, so the division is exact.
    return params.BlockSize * (params.uBitsPerSample / 8);
}

uint8_t QelSilenceByte(uint32_t bitsPerSample)
{
    return bitsPerSample == 8 ? 0x80 : 0x00;
}

QEL_FORMAT_BLOCK QelBuildFormatBlock(const QEL_CODEC_PARAMS& params, uint32_t bitPerSec)
{
    QEL_FORMAT_BLOCK b = {};
    b.wFormatTag = kQelWaveFormatTag;
    b.nChannels = static_cast<uint16_t>(params.uChannels);
    b.nSamplesPerSec = params.uSamplesPerSec;
    // Integer division drops a remainder of up to 7 bits per second.
    b.nAvgBytesPerSec = bitPerSec / 8;
    b.nBlockAlign = 1;
    b.wBitsPerSample = 0;
    b.cbSize = kQelParamsSize;
    b.params = params;
    return b;
}

bool QelReadFormatBlock(const void* data, size_t size, QEL_FORMAT_BLOCK* block)
{
    if (data == nullptr || block == nullptr || size < kQelFormatBlockSize)
        return false;
    // A byte copy puts no alignment demand on data. It comes before the checks, so a refused block
    // has already overwritten *block.
    std::memcpy(block, data, kQelFormatBlockSize);
    return block->nChannels == 1 && QelValidateParams(block->params);
}
