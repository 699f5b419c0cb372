// Cuts a stream of PCM media samples into codec blocks: whole blocks are handed out straight
// from the caller's data, samples left over are carried until the next media sample completes
// the block, and at the end of the stream the held samples are padded with silence.
#pragma once

#include "QelFormats.h"

#include <cstddef>
#include <cstdint>

class QelCarry
{
public:
    // One block of the largest size at 16 bits.
    static constexpr uint32_t kCapacity = 2048;

    // Prepares for a new stream of blocks of these parameters and drops held samples. False
    // (and no block is ever handed out) when the parameters are invalid or a block does not fit
    // the carry area.
    bool Start(const QEL_CODEC_PARAMS& params);

    // Drops held samples.
    void Clear() { m_held = 0; }

    uint32_t HeldSamples() const { return m_held; }

    // The next complete block from the input: either the carried samples completed from data or
    // a block inside data. data and bytes advance past what was used. Returns nullptr once the
    // input holds no further complete block; the rest is then held (a trailing part of a sample
    // is dropped) and bytes is 0. A returned carry block stays valid until the next call.
    const uint8_t* NextBlock(const uint8_t*& data, size_t& bytes);

    // End of stream: the held samples padded with the silence of the sample format, or nullptr
    // when nothing is held. Nothing is held afterwards.
    const uint8_t* FinishBlock();

private:
    uint32_t m_bytesPerSample = 0;
    uint32_t m_blockSamples = 0;
    uint32_t m_held = 0;
    uint8_t m_silence = 0;
    uint8_t m_block[kCapacity];
};
