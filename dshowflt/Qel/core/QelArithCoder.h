// Multi-symbol adaptive arithmetic coder with 31-bit registers over a QEL_STREAM. Symbols are
// 0 to 6; symbol 6 is the end marker that the encoder's flush leaves for the decoder.
#pragma once

#include "QelBitStream.h"

#include <cstdint>

constexpr uint32_t kQelArithSymbols = 7;
constexpr uint32_t kQelEndSymbol = 6;

struct QEL_ARITH_MODEL
{
    uint32_t uTotal;
    uint32_t uCount[kQelArithSymbols];
};

struct QEL_ARITH_CODER
{
    uint32_t uLow;
    uint32_t uHigh;
    uint32_t uStep;
    uint32_t uPending; // encoder: opposite bits owed after the next decided bit
    uint32_t uValue;   // decoder: code value
    QEL_ARITH_MODEL* pModel;
    QEL_STREAM* pStream;
};

void ArithModelInit(QEL_ARITH_MODEL* model);

void ArithEncoderInit(QEL_ARITH_CODER* coder, QEL_ARITH_MODEL* model, QEL_STREAM* stream);
void ArithEncodeRange(QEL_ARITH_CODER* coder, uint32_t cumLow, uint32_t cumHigh, uint32_t total);
void ArithEncodeSymbol(QEL_ARITH_CODER* coder, uint32_t symbol);
// Codes the end marker and the final bits, then completes the last byte.
void ArithEncoderFlush(QEL_ARITH_CODER* coder);

// Same registers as the encoder; reads the first 31 bits.
void ArithDecoderStart(QEL_ARITH_CODER* coder, QEL_ARITH_MODEL* model, QEL_STREAM* stream);
uint32_t ArithDecodeTarget(QEL_ARITH_CODER* coder, uint32_t total);
void ArithDecodeUpdate(QEL_ARITH_CODER* coder, uint32_t cumLow, uint32_t cumHigh);
// The next symbol, 0 to 6. On damaged data the search never goes past the end marker.
uint32_t ArithDecodeSymbol(QEL_ARITH_CODER* coder);
