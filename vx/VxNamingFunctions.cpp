/*
 * Tests a tag's bit in a mask and swaps letter case in place.
 */
#include "VxNamingFunctions.h"

#include <cctype>

#include "CVxException.h"

int IsTagEnabled(int mask, int tagId)
{
    if (tagId < 0 || tagId > 5)
        throw CVxException("");
    return (mask & 0xFF) & (1 << tagId);
}

BOOL ToggleCase(CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
    {
        // The ctype functions take only unsigned char values or EOF; a negative char would be out
        // of range.
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (std::islower(ch))
            text.SetAt(i, static_cast<char>(std::toupper(ch)));
        else if (std::isupper(ch))
            text.SetAt(i, static_cast<char>(std::tolower(ch)));
    }
    return TRUE;
}
