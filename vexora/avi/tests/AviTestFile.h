// Builds small AVI files in memory for the reader's tests and the fuzz target's seeds: a video
// stream 0 (an 8-bit picture's 40-byte header, no colour table) and an audio stream 1, the frames in the order given, split over RIFF chunks and
// indexed as asked. Also tells where the parts a damaged-file case patches lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AviTestFrame
{
    uint32_t stream = 0;
    std::vector<uint8_t> data;
    bool key = true;
    // A video stream's palette change ('00pc'): in the lists and 'idx1', never in an 'ix##' of frames.
    bool paletteChange = false;
};

enum class AviTestIndex
{
    // 'indx' super indexes with an 'ix##' per stream and RIFF chunk, and 'idx1' for the first.
    OpenDml,
    // 'idx1' only.
    Legacy,
    None,
};

struct AviTestFile
{
    std::vector<uint8_t> bytes;
    // Header positions of every data chunk, in the order written.
    std::vector<uint64_t> chunkHeaders;
    // Header positions of the 'ix##' chunks.
    std::vector<uint64_t> standardIndexes;
    // Position of the first entry's offset in stream 0's 'indx'.
    uint64_t firstSuperEntry = 0;
};

// framesPerRiff 0 keeps every frame in the first RIFF chunk.
AviTestFile BuildAviTestFile(const std::vector<AviTestFrame>& frames, AviTestIndex index, size_t framesPerRiff);

// A short recording-like sequence: key video frame every fourth, audio between the frames.
std::vector<AviTestFrame> AviTestFrames(size_t videoFrames);
// A valid palette change of four entries from entry 1 (AVIPALCHANGE, flags 0).
AviTestFrame AviTestPaletteChange();

void PatchU32(std::vector<uint8_t>& bytes, uint64_t position, uint32_t value);
