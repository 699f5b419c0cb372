// Texts and item records of the bitmap menus that need no window: the shortening of long item
// texts, and the reading of a stream of dropped menu items.
//
// A record is the command id (32-bit little-endian; -1 opens a submenu, 0 is a separator), a
// zero-terminated text, 5 bytes that are skipped, and a continuation (32-bit): 1 means another
// record of the same level follows; a submenu with a non-zero continuation has its items next,
// and 2 ends the level after them; 0 (or 2) ends the level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// Item texts longer than 32 characters keep their first 29 and gain "..."; the part after a
// tab (the accelerator) is kept whole.
std::string ShortenMenuText(const std::string& text);

struct MenuRecord
{
    std::int32_t id;
    std::string text;
    std::vector<MenuRecord> items; // a submenu's items
};

// Reads one level from cursor, never past end; the cursor stops after the level. FALSE (with
// what was read so far kept) when the stream ends inside a record or nests too deep.
bool ReadMenuRecords(const unsigned char*& cursor, const unsigned char* end, std::vector<MenuRecord>& level);

} // namespace vx
