// Reads one rectangle's image stream (PNG data without signature and IHDR)
// row by row. The reader is given an 8-byte signature and an IHDR chunk built
// from the rectangle's size ahead of the stored bytes. Library errors end the
// call that met them with a failure result.
#pragma once

#include <cstdint>

struct PNG_READ_CONTEXT;

// 1 with the reader at the first image data; 0 when the chunk headers cannot
// be read (the reader is then released); -1 when the reader cannot be set up.
int32_t BeginPngDecode(PNG_READ_CONTEXT** context, int32_t width, int32_t height, const uint8_t* stream,
                       uint32_t length);

// Reads one row of width x 3 bytes: 1; -13 for a null argument; 0 on a library error.
int32_t ReadPngRow(PNG_READ_CONTEXT* context, uint8_t* row);

// Releases the reader without reading the end of the image (no IEND needed):
// 1, or 0 for a null context.
int32_t EndPngDecode(PNG_READ_CONTEXT* context);
