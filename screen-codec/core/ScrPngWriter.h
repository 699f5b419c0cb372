// Writes one rectangle as PNG image data into a caller's buffer, leaving out
// the PNG signature and the IHDR chunk (the decoder rebuilds them from the
// rectangle's size). Library errors end the call that met them; such a call
// returns 0 and the context is only good for EndPngEncode.
#pragma once

#include <cstdint>

class CScrBlockPool;
struct PNG_BUFFER_CONTEXT;

// 1 with the header written (and dropped); -1 when the writer cannot be set up.
// The context and every allocation of the PNG and deflate libraries for it
// come from `pool` (ScrMalloc, ScrFree, ScrCalloc).
int32_t BeginPngEncode(PNG_BUFFER_CONTEXT** context, int32_t width, int32_t height, int32_t quality, uint8_t* output,
                       uint32_t capacity, CScrBlockPool* pool);

// 1; -13 for a null argument; 0 on a library error (for example "Buffer overflow").
// The row's bytes stay as they are until the next row is written: that
// row's filter is chosen against them.
int32_t WritePngRow(PNG_BUFFER_CONTEXT* context, const uint8_t* row);

// Finishes the stream (remaining IDAT data and IEND) and reports its length:
// 1, or 0 when finishing fails, an earlier step failed or the context is null.
// The context is released in every case.
int32_t EndPngEncode(PNG_BUFFER_CONTEXT* context, uint32_t* bytes);
