/*
 * Packs paths into one block for the shell, and offers an exact search in a string array and a
 * test for a trailing backslash.
 */
#include "VxFileFunctions.h"

#include <cstring>

std::unique_ptr<char[]> BuildDoubleNulList(const CStringArray& paths)
{
    // Two bytes for the closing nulls, so an empty list is still ended; "ab" and "c" need 2 + 3 +
    // 2 = 7.
    size_t total = 2;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        total += static_cast<size_t>(paths[i].GetLength()) + 1;
    std::unique_ptr<char[]> block(new char[total]);
    char* out = block.get();
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
    {
        size_t length = static_cast<size_t>(paths[i].GetLength());
        std::memcpy(out, static_cast<LPCTSTR>(paths[i]), length);
        out += length;
        *out++ = '\0';
    }
    out[0] = '\0';
    out[1] = '\0';
    return block;
}

int FindStringInArray(const CString& text, const CStringArray& array)
{
    // Searches from the end, so the last of several equal entries is found.
    for (INT_PTR i = array.GetSize() - 1; i >= 0; --i)
        if (array[i] == text)
            return static_cast<int>(i);
    return -1;
}

BOOL EndsWithBackslash(const CString& path)
{
    // The empty test comes first, as the index would otherwise be -1.
    return !path.IsEmpty() && path[path.GetLength() - 1] == '\\';
}
