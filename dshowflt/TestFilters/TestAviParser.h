// An independent reader of AVI files for the tests: walks the RIFF structure byte by byte
// and collects what the checks need. Structural faults are collected as messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParsedChunkRef
{
    uint32_t id;
    uint64_t dataOffset; // absolute offset of the chunk's data
    uint32_t size;
    bool key;
};

struct ParsedStream
{
    uint32_t type = 0; // 'vids' / 'auds'
    uint32_t handler = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    uint32_t sampleSize = 0;
    std::vector<uint8_t> format;
    uint32_t indexChunkId = 0;
    struct Super
    {
        uint64_t offset;
        uint32_t size;
        uint32_t duration;
    };
    std::vector<Super> super;
    // Chunks listed by the 'ix##' indexes the super index points at, in order.
    std::vector<ParsedChunkRef> indexed;
    // Data chunks found by walking the 'movi' lists, in file order.
    std::vector<ParsedChunkRef> walked;
};

struct ParsedAvi
{
    std::vector<uint32_t> riffTypes;
    std::vector<uint64_t> riffSizes;
    uint32_t microSecPerFrame = 0;
    uint32_t flags = 0;
    uint32_t totalFrames = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t streamCount = 0;
    bool hasOdml = false;
    uint32_t odmlTotalFrames = 0;
    std::vector<ParsedStream> streams;
    // 'idx1' entries turned into absolute offsets, and the data chunks of the first RIFF.
    std::vector<ParsedChunkRef> legacy;
    std::vector<ParsedChunkRef> firstRiffChunks;
    std::vector<std::string> faults;
    std::vector<uint8_t> bytes;
};

bool ParseAviFile(const std::wstring& path, ParsedAvi& avi);

uint32_t Fourcc(const char* s);
