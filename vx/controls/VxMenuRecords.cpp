/*
 * Shortens menu texts and parses a byte stream of nested menu items. ReadLevel reads the records
 * of one level in a loop and calls itself for a submenu's items, with one cursor shared by all
 * depths, so a parent level resumes right after its child's last byte. A failure at any depth ends
 * the whole read and leaves the cursor where it stopped.
 */
#include "VxMenuRecords.h"

namespace vx {

namespace {

const std::size_t kMaxText = 32;
// 29 characters and the three dots make 32, so a shortened text just fits the limit.
const std::size_t kKeptText = 29;
const int kMaxDepth = 16;

std::string Shorten(const std::string& text)
{
    return text.size() > kMaxText ? text.substr(0, kKeptText) + "..." : text;
}

// Moves the cursor only on success. Building the value byte by byte keeps the result independent
// of the machine's byte order.
bool ReadInt(const unsigned char*& cursor, const unsigned char* end, std::int32_t& value)
{
    if (end - cursor < 4)
        return false;
    std::uint32_t bits = static_cast<std::uint32_t>(cursor[0]) | static_cast<std::uint32_t>(cursor[1]) << 8 |
                         static_cast<std::uint32_t>(cursor[2]) << 16 | static_cast<std::uint32_t>(cursor[3]) << 24;
    value = static_cast<std::int32_t>(bits);
    cursor += 4;
    return true;
}

bool ReadLevel(const unsigned char*& cursor, const unsigned char* end, std::vector<MenuRecord>& level, int depth)
{
    // Bounds the recursion, so a stream of endlessly nested submenus cannot exhaust the stack. The
    // root is depth 0 and depth 16 is still read.
    if (depth > kMaxDepth)
        return false;
    for (;;)
    {
        MenuRecord record;
        if (!ReadInt(cursor, end, record.id))
            return false;
        const unsigned char* text = cursor;
        while (cursor < end && *cursor)
            ++cursor;
        if (cursor == end)
            return false; // the text runs to the end of the stream
        record.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(cursor - text));
        ++cursor;
        if (end - cursor < 5)
            return false;
        cursor += 5;
        std::int32_t continuation = 0;
        if (!ReadInt(cursor, end, continuation))
            return false;
        // Stored before its items are read, so a cut inside the submenu still keeps the record and
        // the items already parsed.
        level.push_back(record);
        if (record.id == -1 && continuation != 0 && !ReadLevel(cursor, end, level.back().items, depth + 1))
            return false;
        // For a submenu this is tested after its items: 1 goes on with the next record of this
        // level, 2 returns. A submenu with 0 has no items and ends the level.
        if (continuation != 1)
            return true;
    }
}

} // namespace

// The limit applies to the part before the first tab, so a long accelerator does not cause
// shortening.
std::string ShortenMenuText(const std::string& text)
{
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return Shorten(text);
    return Shorten(text.substr(0, tab)) + text.substr(tab);
}

bool ReadMenuRecords(const unsigned char*& cursor, const unsigned char* end, std::vector<MenuRecord>& level)
{
    return ReadLevel(cursor, end, level, 0);
}

} // namespace vx
