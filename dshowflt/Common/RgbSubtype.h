// The media subtype of uncompressed RGB video of a bit depth.
#pragma once

#include <streams.h>

// RGB1, RGB4, RGB8, RGB555 for 16 bits, RGB24 or RGB32; NULL for any other depth.
const GUID* K_RgbSubtype(WORD bitCount);
