/*
 * Reads window texts for tests, taking the longest Static caption as a message box's text.
 */
#include "PlayerTestSupport.h"

#include <vector>

std::string WindowCaption(HWND window)
{
    // The extra char holds the terminator, so an empty caption still has a buffer.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::string BoxText(HWND box)
{
    std::string longest;
    for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
         child = FindWindowExA(box, child, "Static", nullptr))
    {
        const std::string text = WindowCaption(child);
        if (text.size() > longest.size())
            longest = text;
    }
    return longest;
}
