// The version text that leads a filter's persistent-stream record: an integer as 12 UTF-16 code
// units (24 bytes, little-endian), right-aligned in 11, then a space. Portable: the base class
// and the fuzz target read it the same way.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kVersionTextBytes = 24;

// Reads the integer from the text: spaces, an optional '-', digits, then a space. False for any
// other text, *value then left as it was.
bool ReadVersionText(const uint8_t (&text)[kVersionTextBytes], int32_t* value);
