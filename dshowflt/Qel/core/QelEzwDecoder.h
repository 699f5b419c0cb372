// Zerotree decoding of one frame's symbols back into integer wavelet coefficients.
#pragma once

#include <cstdint>

// payload is the frame from byte 8: T0 (big-endian) then the coded symbols. Writes n
// coefficients (n even, 2 to 1024). The reader stays inside the payload; damaged data decodes
// into some coefficients and always ends. QEL_OK, or QEL_E_FRAME for a payload without T0,
// QEL_E_PARAMS for an unusable n.
int EzwDecodeFrame(int32_t* coeffs, uint32_t n, const uint8_t* payload, uint32_t payloadLength);
