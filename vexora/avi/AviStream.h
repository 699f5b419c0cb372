// What the AVI reader finds for one stream: its header fields, its format block, every data chunk
// in presentation order and where its palette changes lie.
#pragma once

#include <cstdint>
#include <vector>

// One data chunk: where its data starts in the file, its size (0 for a dropped video frame) and
// whether a decoder can start there.
struct AviChunk
{
    uint64_t position = 0;
    uint32_t size = 0;
    bool key = false;
};

// A video stream's palette change ('##pc', AVIPALCHANGE): where its data lies, its size, and the
// number of the stream's frames before it (its new colours are for that frame and those after it).
struct AviPaletteChange
{
    uint64_t position = 0;
    uint32_t size = 0;
    uint64_t frame = 0;
};

// The stream types the toolkit offers.
const uint32_t kAviVideoStream = 0x73646976; // 'vids'
const uint32_t kAviAudioStream = 0x73647561; // 'auds'

struct AviStream
{
    // 'vids' or 'auds' (any other type is kept too; the caller decides what to offer).
    uint32_t type = 0;
    uint32_t handler = 0;
    // Time base: rate / scale chunks (video) or blocks (audio) per second.
    uint32_t scale = 0;
    uint32_t rate = 0;
    // 0 for video; the block size for audio.
    uint32_t sampleSize = 0;
    // The 'strf' contents: BITMAPINFOHEADER for video, WAVEFORMATEX for audio.
    std::vector<uint8_t> format;
    std::vector<AviChunk> chunks;
    // Whether the chunks' key flags come from an index: a walk of the lists knows none and marks
    // every chunk key.
    bool keyFlagsKnown = true;
    // Its palette changes in the order of its frames, as its 'idx1' or its lists place them (in a
    // file read through OpenDML indexes, which hold the frames alone, the lists of a picture with a
    // colour table are walked for them); unchecked.
    std::vector<AviPaletteChange> paletteChanges;
};
