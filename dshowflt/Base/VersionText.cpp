#include "VersionText.h"

namespace {

constexpr size_t kUnits = kVersionTextBytes / 2;

// The code unit at a place of the text; past its end, 0 ends every rule below.
char16_t UnitAt(const uint8_t (&text)[kVersionTextBytes], size_t i)
{
    return i < kUnits ? static_cast<char16_t>(text[2 * i] | (text[2 * i + 1] << 8)) : u'\0';
}

} // namespace

bool ReadVersionText(const uint8_t (&text)[kVersionTextBytes], int32_t* value)
{
    size_t i = 0;
    while (UnitAt(text, i) == u' ')
        ++i;
    const bool negative = UnitAt(text, i) == u'-';
    if (negative)
        ++i;
    // At most 12 digits: far inside 64 bits.
    long long number = 0;
    for (; UnitAt(text, i) >= u'0' && UnitAt(text, i) <= u'9'; ++i)
        number = number * 10 + (UnitAt(text, i) - u'0');
    if (UnitAt(text, i) != u' ')
        return false;
    *value = static_cast<int32_t>(negative ? -number : number);
    return true;
}
