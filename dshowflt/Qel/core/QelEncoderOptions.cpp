/*
 * Supplies the encoder's settings, from a stored record or from defaults, and turns a bit rate
 * into a byte budget per frame.
 */
#include "QelEncoderOptions.h"

#include "QelParams.h"

#include <cstring>

QEL_ENCODER_OPTIONS QelDefaultEncoderOptions()
{
    QEL_ENCODER_OPTIONS o = {};
    o.BlockSize = 512;
    o.MaxSilentPower = 1000;
    o.Quantizer = 1;
    o.BitPerSec = 32000;
    o.SamplingFreq = 44100;
    return o;
}

bool QelReadEncoderOptions(const void* data, size_t size, QEL_ENCODER_OPTIONS* options)
{
    if (options == nullptr)
        return false;
    *options = QelDefaultEncoderOptions();
    if (data == nullptr || size != kQelEncoderOptionsSize)
        return false;
    // Checked in a local copy, so a rejected record leaves the defaults in *options.
    QEL_ENCODER_OPTIONS stored;
    std::memcpy(&stored, data, sizeof stored);
    if (!QelIsValidBlockSize(stored.BlockSize))
        return false;
    for (uint32_t& r : stored.uReserved)
        r = 0;
    *options = stored;
    return true;
}

uint32_t QelFrameBudget(uint32_t bitPerSec, uint32_t blockSize, uint32_t samplesPerSec)
{
    if (samplesPerSec < 8000)
        return 0;
    // The defaults give 32000 * 512 / 44100 = 371 bits, then 46 bytes; both divisions round down.
    // The product of two 32-bit values fits 64 bits.
    const uint64_t bytes = uint64_t(bitPerSec) * blockSize / samplesPerSec / 8;
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}
