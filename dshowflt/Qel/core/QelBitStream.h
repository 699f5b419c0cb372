// The byte stream of one coded frame, packed most significant bit first.
#pragma once

#include <cstdint>

struct QEL_STREAM
{
    uint8_t* pBuffer;
    uint32_t uIndex;      // next byte to write or read
    uint32_t uBufferSize; // capacity (writer) or end index (reader)
    uint32_t uByte;       // byte being assembled or consumed
    uint32_t uBits;       // bits held in uByte: 0-7 writing, 0-8 reading
    bool bTruncated;      // writer: a byte did not fit and was dropped
};

// Writer over buffer[start .. capacity); bytes past the capacity are never stored.
void BitWriterInit(QEL_STREAM* stream, uint8_t* buffer, uint32_t start, uint32_t capacity);
void BitWriterPut(QEL_STREAM* stream, uint32_t bit);
// Pads the byte being assembled with 0 bits and stores it.
void BitWriterFlush(QEL_STREAM* stream);

// Reader over buffer[start .. end); past the end it yields 0 bits.
void BitReaderInit(QEL_STREAM* stream, const uint8_t* buffer, uint32_t start, uint32_t end);
uint32_t BitReaderGet(QEL_STREAM* stream);
