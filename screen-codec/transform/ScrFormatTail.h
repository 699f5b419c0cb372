// SCR_FORMAT_TAIL: the 12 bytes that follow the 40-byte bitmap header in
// every KSCR format block (the driver's compressed format and the filters'
// 100-byte video info block), so the bitmap header says 52 bytes.
#pragma once

#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
struct SCR_FORMAT_TAIL
{
    char tag[4];      // "Kova"
    uint32_t length;  // 12
    uint32_t version; // 1
};
#pragma pack(pop)

static_assert(sizeof(SCR_FORMAT_TAIL) == 12, "SCR_FORMAT_TAIL is 12 bytes");

// The KSCR four-character code as it appears in biCompression and in the
// media subtype.
constexpr uint32_t kScrFourCC = 0x5243534B; // 'K' 'S' 'C' 'R'
constexpr uint32_t kScrBitmapHeaderSize = 40 + sizeof(SCR_FORMAT_TAIL);

inline void ScrFillFormatTail(SCR_FORMAT_TAIL* tail)
{
    std::memcpy(tail->tag, "Kova", 4);
    tail->length = sizeof(SCR_FORMAT_TAIL);
    tail->version = 1;
}

inline bool ScrIsFormatTail(const SCR_FORMAT_TAIL* tail)
{
    return std::memcmp(tail->tag, "Kova", 4) == 0 && tail->length == sizeof(SCR_FORMAT_TAIL) && tail->version == 1;
}
