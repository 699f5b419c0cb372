/*
 * Converts in two calls, the first for the byte count, the second to fill the string.
 */
#include "NarrowText.h"

#include <windows.h>

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
    {
        return std::string();
    }
    // With an explicit length, no terminator is counted or written.
    const int wide = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), wide, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
    {
        return std::string();
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), wide, &bytes[0], length, nullptr, nullptr);
    return bytes;
}
