/*
 * Turns the entries of a palette change chunk into DIB colour table entries, with both lengths
 * checked before the first write.
 */
#include "AviPaletteChange.h"

namespace {

const size_t kFixedBytes = 4;
const size_t kEntryBytes = 4;
const size_t kEveryEntry = 256;

} // namespace

bool ApplyPaletteChange(const uint8_t* data, size_t size, std::vector<uint8_t>& table)
{
    if (data == nullptr || size < kFixedBytes)
    {
        return false;
    }
    const size_t first = data[0];
    const size_t count = data[1] == 0 ? kEveryEntry : data[1];
    // At most 255 + 256 entries and 4 + 1024 bytes: nothing wraps.
    if (size - kFixedBytes < count * kEntryBytes || (first + count) * kEntryBytes > table.size())
    {
        // A change of 10 entries from entry 250 needs 260 * 4 = 1040 bytes of table, so a
        // 1024-byte table refuses it whole.
        return false;
    }
    const uint8_t* entry = data + kFixedBytes;
    uint8_t* colour = table.data() + first * kEntryBytes;
    for (size_t i = 0; i < count; ++i, entry += kEntryBytes, colour += kEntryBytes)
    {
        colour[0] = entry[2];
        colour[1] = entry[1];
        colour[2] = entry[0];
        colour[3] = 0;
    }
    return true;
}
