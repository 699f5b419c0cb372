// A video stream's palette change (AVIPALCHANGE, a '##pc' chunk): new colours for a run of the
// colour table's entries, from the frame after it on. Its fields are read from the chunk alone:
// the first entry (a byte), the number of entries (a byte, 0 for 256), flags (a 16-bit word, no
// meaning of their own here), then that many PALETTEENTRY (red, green, blue, flags). Platform-
// neutral, so the media fuzz target runs the check the AVI source makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The most bytes a palette change is read from: its four fixed bytes and 256 entries.
const uint32_t kLargestPaletteChangeBytes = 4 + 256 * 4;

// Writes the change's colours into `table`, a colour table of 4-byte entries (blue, green, red,
// unused, as a DIB's). False, with the table as it was, for data too short for the four fixed
// bytes or for the entries they name, or entries past the table's end.
bool ApplyPaletteChange(const uint8_t* data, size_t size, std::vector<uint8_t>& table);
