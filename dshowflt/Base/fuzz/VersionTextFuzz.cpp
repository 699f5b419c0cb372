// Fuzz entry for the version text of a persistent stream: the input's first 24 bytes are the
// text. A text that reads must read back the same after it is written again the way the base
// class writes it (right-aligned in 11, then a space), when the number fits those 11 places.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VersionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kVersionTextBytes)
        return 0;
    uint8_t text[kVersionTextBytes];
    std::memcpy(text, data, sizeof text);
    int32_t value = 0;
    if (!ReadVersionText(text, &value))
        return 0;
    char narrow[kVersionTextBytes / 2 + 1];
    if (std::snprintf(narrow, sizeof narrow, "%11d ", value) != static_cast<int>(kVersionTextBytes / 2))
        return 0;
    uint8_t written[kVersionTextBytes];
    for (size_t i = 0; i < kVersionTextBytes / 2; ++i)
    {
        written[2 * i] = static_cast<uint8_t>(narrow[i]);
        written[2 * i + 1] = 0;
    }
    int32_t again = 0;
    if (!ReadVersionText(written, &again) || again != value)
        std::abort();
    return 0;
}
