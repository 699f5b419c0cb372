/*
 * Packs single bits into bytes and takes them out again, both through one QEL_STREAM that either
 * side first sets up with its own init. Written bits gather in uByte and are stored eight at a
 * time; reading loads a byte and counts uBits down. Writing has to end with BitWriterFlush, or a
 * last partial byte never reaches the buffer.
 */
#include "QelBitStream.h"

void BitWriterInit(QEL_STREAM* stream, uint8_t* buffer, uint32_t start, uint32_t capacity)
{
    stream->pBuffer = buffer;
    stream->uIndex = start;
    stream->uBufferSize = capacity;
    stream->uByte = 0;
    stream->uBits = 0;
    stream->bTruncated = false;
}

static void StoreByte(QEL_STREAM* stream)
{
    if (stream->uIndex < stream->uBufferSize)
    {
        stream->pBuffer[stream->uIndex] = static_cast<uint8_t>(stream->uByte);
        ++stream->uIndex;
    }
    else
    {
        stream->bTruncated = true;
    }
    // Cleared even when the byte was dropped, because BitWriterFlush loops until uBits is back at
    // 0.
    stream->uByte = 0;
    stream->uBits = 0;
}

void BitWriterPut(QEL_STREAM* stream, uint32_t bit)
{
    stream->uByte = ((stream->uByte << 1) | (bit & 1u)) & 0xFFu;
    if (++stream->uBits == 8)
        StoreByte(stream);
}

void BitWriterFlush(QEL_STREAM* stream)
{
    // Bits 1, 0, 1 end up as 0xA0; on a byte boundary nothing is added.
    while (stream->uBits != 0)
        BitWriterPut(stream, 0);
}

void BitReaderInit(QEL_STREAM* stream, const uint8_t* buffer, uint32_t start, uint32_t end)
{
    // The reader never writes through pBuffer.
    stream->pBuffer = const_cast<uint8_t*>(buffer);
    stream->uIndex = start;
    stream->uBufferSize = end;
    stream->uByte = 0;
    stream->uBits = 0;
    stream->bTruncated = false;
}

uint32_t BitReaderGet(QEL_STREAM* stream)
{
    if (stream->uBits == 0)
    {
        if (stream->uIndex >= stream->uBufferSize)
            return 0;
        stream->uByte = stream->pBuffer[stream->uIndex++];
        stream->uBits = 8;
    }
    --stream->uBits;
    return (stream->uByte >> stream->uBits) & 1u;
}
