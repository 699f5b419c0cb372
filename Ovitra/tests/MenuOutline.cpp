/*
 * A depth-first walk that appends to one shared string, each popup recursing one level deeper. A
 * null menu gives an empty string.
 */
#include "MenuOutline.h"

namespace {

void Outline(HMENU menu, int depth, std::string& out)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        char text[128] = "";
        MENUITEMINFOA item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        // Set afresh for each item, because the call overwrites it with the text's length.
        item.cch = sizeof(text);
        if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item))
        {
            out += "(unreadable)\n";
            continue;
        }
        // Two spaces a level: depth 2 indents by four. An unreadable item's line has none.
        out += std::string(static_cast<size_t>(depth) * 2, ' ');
        if (item.fType & MFT_SEPARATOR)
            out += "-\n";
        else if (item.hSubMenu)
        {
            out += std::string(text) + " >\n";
            Outline(item.hSubMenu, depth + 1, out);
        }
        else
            out += std::string(text) + " " + std::to_string(item.wID) + "\n";
    }
}

} // namespace

std::string MenuOutline(HMENU menu)
{
    std::string out;
    if (menu)
        Outline(menu, 0, out);
    return out;
}
