// Scaling of the wavelet bands by the weights of the parameter block and truncation to
// integers, and the way back. The band layout is that of ForwardWavelet over BlockSize samples.
#pragma once

#include "QelFormats.h"

#include <cstdint>

// coeffs[i] * weight of its band, truncated toward zero; values beyond the 32-bit range
// saturate and a NaN becomes 0. params must be valid.
void QelQuantize(const QEL_CODEC_PARAMS& params, const float* coeffs, int32_t* quantized);

// quantized[i] / weight of its band. params must be valid.
void QelDequantize(const QEL_CODEC_PARAMS& params, const int32_t* quantized, float* coeffs);
