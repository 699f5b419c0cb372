// An ASF object or type identifier: sixteen bytes as they lie in the file (a GUID's first three
// fields little-endian, the last eight bytes as they are), with the identifiers the toolkit
// writes and reads.
#pragma once

#include <cstdint>
#include <cstring>

struct AsfGuid
{
    uint8_t bytes[16];

    bool operator==(const AsfGuid& other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }
    bool operator!=(const AsfGuid& other) const { return !(*this == other); }
};

constexpr AsfGuid MakeAsfGuid(uint32_t a, uint16_t b, uint16_t c, uint64_t d)
{
    return AsfGuid{{static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a >> 16),
                    static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8),
                    static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(d >> 56),
                    static_cast<uint8_t>(d >> 48), static_cast<uint8_t>(d >> 40), static_cast<uint8_t>(d >> 32),
                    static_cast<uint8_t>(d >> 24), static_cast<uint8_t>(d >> 16), static_cast<uint8_t>(d >> 8),
                    static_cast<uint8_t>(d)}};
}

inline AsfGuid ReadAsfGuid(const uint8_t* p)
{
    AsfGuid guid;
    std::memcpy(guid.bytes, p, 16);
    return guid;
}

// Top-level objects.
constexpr AsfGuid kAsfHeaderObject = MakeAsfGuid(0x75B22630, 0x668E, 0x11CF, 0xA6D900AA0062CE6CULL);
constexpr AsfGuid kAsfDataObject = MakeAsfGuid(0x75B22636, 0x668E, 0x11CF, 0xA6D900AA0062CE6CULL);
constexpr AsfGuid kAsfSimpleIndexObject = MakeAsfGuid(0x33000890, 0xE5B1, 0x11CF, 0x89F400A0C90349CBULL);
// Objects inside the header.
constexpr AsfGuid kAsfFilePropertiesObject = MakeAsfGuid(0x8CABDCA1, 0xA947, 0x11CF, 0x8EE400C00C205365ULL);
constexpr AsfGuid kAsfStreamPropertiesObject = MakeAsfGuid(0xB7DC0791, 0xA9B7, 0x11CF, 0x8EE600C00C205365ULL);
constexpr AsfGuid kAsfHeaderExtensionObject = MakeAsfGuid(0x5FBF03B5, 0xA92E, 0x11CF, 0x8EE300C00C205365ULL);
constexpr AsfGuid kAsfHeaderExtensionReserved = MakeAsfGuid(0xABD3D211, 0xA9BA, 0x11CF, 0x8EE600C00C205365ULL);
// Stream types and error correction types.
constexpr AsfGuid kAsfAudioMedia = MakeAsfGuid(0xF8699E40, 0x5B4D, 0x11CF, 0xA8FD00805F5C442BULL);
constexpr AsfGuid kAsfVideoMedia = MakeAsfGuid(0xBC19EFC0, 0x5B4D, 0x11CF, 0xA8FD00805F5C442BULL);
constexpr AsfGuid kAsfNoErrorCorrection = MakeAsfGuid(0x20FB5700, 0x5B55, 0x11CF, 0xA8FD00805F5C442BULL);
