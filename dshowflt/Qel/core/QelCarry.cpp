/*
 * Regroups PCM of varying length into blocks of a fixed sample count. Start sets the block size,
 * the caller repeats NextBlock until it returns nullptr, and FinishBlock gives the padded rest at
 * the end. Between calls m_held stays below m_blockSamples, which keeps the copies into m_block in
 * bounds.
 */
#include "QelCarry.h"

#include "QelParams.h"

#include <cstring>

bool QelCarry::Start(const QEL_CODEC_PARAMS& params)
{
    m_held = 0;
    const uint32_t blockBytes = QelPcmBlockBytes(params);
    if (blockBytes == 0 || blockBytes > kCapacity)
    {
        m_bytesPerSample = 0;
        m_blockSamples = 0;
        return false;
    }
    m_bytesPerSample = params.uBitsPerSample / 8;
    m_blockSamples = params.BlockSize;
    m_silence = QelSilenceByte(params.uBitsPerSample);
    return true;
}

const uint8_t* QelCarry::NextBlock(const uint8_t*& data, size_t& bytes)
{
    // Also keeps the division below from running with m_bytesPerSample at 0 after a failed Start.
    if (m_blockSamples == 0 || data == nullptr)
    {
        bytes = 0;
        return nullptr;
    }
    const size_t samples = bytes / m_bytesPerSample;
    if (m_held != 0)
    {
        // With blocks of 512 and 200 samples held, an input of 700 gives 312 to complete the
        // carry; the next call holds the remaining 388.
        const uint32_t missing = m_blockSamples - m_held;
        const size_t take = samples < missing ? samples : missing;
        const size_t takeBytes = take * m_bytesPerSample;
        std::memcpy(m_block + m_held * m_bytesPerSample, data, takeBytes);
        m_held += static_cast<uint32_t>(take);
        data += takeBytes;
        bytes -= takeBytes;
        if (take < missing)
        {
            bytes = 0;
            return nullptr;
        }
        // Only the count is reset; the bytes in m_block stay for the caller until a later call
        // overwrites them.
        m_held = 0;
        return m_block;
    }
    if (samples >= m_blockSamples)
    {
        const uint8_t* block = data;
        const size_t blockBytes = size_t(m_blockSamples) * m_bytesPerSample;
        data += blockBytes;
        bytes -= blockBytes;
        return block;
    }
    const size_t restBytes = samples * m_bytesPerSample;
    std::memcpy(m_block, data, restBytes);
    m_held = static_cast<uint32_t>(samples);
    data += restBytes;
    bytes = 0;
    return nullptr;
}

const uint8_t* QelCarry::FinishBlock()
{
    if (m_held == 0)
        return nullptr;
    const uint32_t heldBytes = m_held * m_bytesPerSample;
    std::memset(m_block + heldBytes, m_silence, m_blockSamples * m_bytesPerSample - heldBytes);
    m_held = 0;
    return m_block;
}
