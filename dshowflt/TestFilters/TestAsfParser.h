// An independent reader of ASF files for the tests: walks the top-level objects, the header's
// objects, every data packet and its payloads, and the simple index byte by byte, and checks
// them against each other (object sizes, the file size, packet count and size, payload bounds,
// fragments in order, index entries naming the packet of the latest key frame). Structural
// faults are collected as messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParsedAsfObject
{
    uint32_t timeMs = 0;
    bool key = false;
    uint64_t firstPacket = 0;
    std::vector<uint8_t> data;
};

struct ParsedAsfStream
{
    uint32_t number = 0;
    bool video = false;
    // Video: the picture size before the bitmap header; audio: 0.
    uint32_t width = 0;
    uint32_t height = 0;
    // The bitmap header with its tail, or the whole wave format.
    std::vector<uint8_t> format;
    std::vector<ParsedAsfObject> objects;
};

struct ParsedAsf
{
    // File properties.
    uint64_t fileSize = 0;
    uint64_t packetCount = 0;
    uint64_t playDuration = 0;
    uint64_t prerollMs = 0;
    uint32_t flags = 0;
    uint32_t packetSize = 0;
    bool hasHeaderExtension = false;
    // The data object's own count and the packets found.
    uint64_t dataPacketCount = 0;
    uint64_t packetsWalked = 0;
    std::vector<ParsedAsfStream> streams;
    uint64_t indexInterval = 0;
    std::vector<uint32_t> indexPackets;
    std::vector<std::string> faults;
    std::vector<uint8_t> bytes;
};

bool ParseAsfFile(const std::wstring& path, ParsedAsf& asf);
