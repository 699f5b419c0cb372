/*
 * Turns a GUID into its braced text and back. Both directions use one layout of 38 characters with
 * hyphens at 9, 14, 19 and 24; the parser checks that frame first, then reads the digits of each
 * field through ReadHex, which takes its digits from HexValue.
 */
#include "GuidText.h"

#include <cstdio>
#include <cwchar>

namespace {

// Braces, 32 hex digits and four hyphens.
const size_t kGuidTextLength = 38;

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
    {
        return c - L'0';
    }
    if (c >= L'a' && c <= L'f')
    {
        return c - L'a' + 10;
    }
    if (c >= L'A' && c <= L'F')
    {
        return c - L'A' + 10;
    }
    return -1;
}

// Reads `digits` hex digits at `text`; false on any other character.
bool ReadHex(const wchar_t* text, int digits, unsigned long long& value)
{
    value = 0;
    // Each digit shifts the earlier ones up four bits: for 1F, the 1 becomes 16 and the F makes it
    // 31. The callers ask for at most 8 digits, so the value cannot overflow.
    for (int i = 0; i < digits; ++i)
    {
        const int digit = HexValue(text[i]);
        if (digit < 0)
        {
            return false;
        }
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    return true;
}

} // namespace

std::wstring GuidText(const GUID& guid)
{
    wchar_t text[kGuidTextLength + 1];
    swprintf(text, kGuidTextLength + 1, L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
             guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

bool ParseGuidText(const wchar_t* text, GUID& guid)
{
    // The length test comes before the fixed positions are looked at, so a short text is not read
    // past its end.
    if (text == NULL || wcslen(text) != kGuidTextLength || text[0] != L'{' || text[37] != L'}' || text[9] != L'-' ||
        text[14] != L'-' || text[19] != L'-' || text[24] != L'-')
    {
        return false;
    }
    unsigned long long value = 0;
    // Filled apart from the caller's GUID, which stays as it was when a later digit turns out
    // wrong.
    GUID parsed = {};
    if (!ReadHex(text + 1, 8, value))
    {
        return false;
    }
    parsed.Data1 = static_cast<unsigned long>(value);
    if (!ReadHex(text + 10, 4, value))
    {
        return false;
    }
    parsed.Data2 = static_cast<unsigned short>(value);
    if (!ReadHex(text + 15, 4, value))
    {
        return false;
    }
    parsed.Data3 = static_cast<unsigned short>(value);
    // The last two groups: 2 bytes, a hyphen, 6 bytes.
    const int offsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i)
    {
        if (!ReadHex(text + offsets[i], 2, value))
        {
            return false;
        }
        parsed.Data4[i] = static_cast<unsigned char>(value);
    }
    guid = parsed;
    return true;
}
