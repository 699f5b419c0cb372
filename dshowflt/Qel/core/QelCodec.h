// The Qel speech codec's block entry points: one block of mono PCM to one coded frame and back.
// Plain functions over caller-owned buffers; they never throw and never allocate.
#pragma once

#include "QelFormats.h"

#include <cstddef>
#include <cstdint>

// 8-bit samples become value - 128, 16-bit (little-endian, signed) samples their value.
void QelPcmToFloat(const QEL_CODEC_PARAMS& params, float* floats, const uint8_t* pcm);

// 16-bit: clipped to [-32768, 32767] and truncated toward zero; 8-bit: 128 added, clipped to
// [0, 255] and truncated. A NaN gives silence. Other sample widths write nothing.
void QelFloatToPcm(const QEL_CODEC_PARAMS& params, const float* floats, uint8_t* pcm);

// Codes BlockSize samples of pcm (pcmBytes must hold them) into frame and returns the frame
// length, or 0 when nothing was coded: invalid parameters, too little PCM, or a frame buffer
// below kQelMinFrameCapacity. budget is the frame's byte budget (QelFrameBudget; 0 for none);
// the frame never passes frameCapacity.
uint32_t QelEncodeBlock(const QEL_CODEC_PARAMS& params, uint8_t* frame, size_t frameCapacity, const uint8_t* pcm,
                        size_t pcmBytes, uint32_t budget, uint32_t blockNumber);

// Decodes one frame's payload (the frame from byte 8, frame length - 8 bytes; see
// QelCheckFrameHeader) into BlockSize samples (QelPcmBlockBytes bytes) at pcm. Returns QEL_OK,
// QEL_E_PARAMS, QEL_E_BUFFER when pcmCapacity is too small, or QEL_E_FRAME for a payload
// shorter than its T0 field; on an error nothing is written.
int QelDecodeBlock(const QEL_CODEC_PARAMS& params, uint8_t* pcm, size_t pcmCapacity, const uint8_t* payload,
                   size_t payloadLength);
