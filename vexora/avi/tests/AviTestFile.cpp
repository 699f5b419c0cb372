/*
 * Lays out an AVI container from a list of frames in one growing buffer, noting chunk positions as
 * they are written. The first RIFF chunk carries the stream headers, which for OpenDml reserve
 * zeroed super index entries. Each RIFF chunk then writes its share of the frames and, for
 * OpenDml, its 'ix##' indexes, whose positions are patched back into those entries. The sequence
 * generators supply input for the builder, while PatchU32 alters bytes already built.
 */
#include "AviTestFile.h"

#include <algorithm>

#include "CChunkBuilder.h"

namespace {

const uint32_t kStreams = 2;
const FourCC kRiff = MakeFourCC('R', 'I', 'F', 'F');
const FourCC kList = MakeFourCC('L', 'I', 'S', 'T');

// Any stream other than 0 gets the audio id, so frames are expected to use 0 or 1.
FourCC ChunkId(uint32_t stream)
{
    return stream == 0 ? MakeFourCC('0', '0', 'd', 'c') : MakeFourCC('0', '1', 'w', 'b');
}

FourCC ChunkId(const AviTestFrame& frame)
{
    return frame.paletteChange ? MakeFourCC('0', '0', 'p', 'c') : ChunkId(frame.stream);
}

// Sets superEntry to the first reserved entry's position for OpenDml and leaves it untouched
// otherwise.
void WriteStreamList(CChunkBuilder& out, uint32_t stream, size_t riffs, AviTestIndex index, uint64_t& superEntry)
{
    const size_t strl = out.BeginList(kList, MakeFourCC('s', 't', 'r', 'l'));
    const size_t strh = out.Begin(MakeFourCC('s', 't', 'r', 'h'));
    out.U32(stream == 0 ? MakeFourCC('v', 'i', 'd', 's') : MakeFourCC('a', 'u', 'd', 's'));
    out.U32(stream == 0 ? MakeFourCC('K', 'S', 'C', 'R') : 0);
    out.Zeros(12);
    out.U32(1);
    out.U32(stream == 0 ? 15 : 11025);
    out.Zeros(16);
    // Sample size 1 makes audio time count bytes: at rate 11025 and scale 1, 11025 bytes last one
    // second. Video's 0 leaves each chunk as one frame.
    out.U32(stream == 0 ? 0 : 1);
    out.Zeros(8);
    out.End(strh);
    const size_t strf = out.Begin(MakeFourCC('s', 't', 'r', 'f'));
    if (stream == 0)
    {
        // A bitmap header of an 8-bit picture, whose palette changes mean something; no table.
        out.Zeros(14);
        out.U16(8);
        out.Zeros(24);
    }
    else
    {
        out.Zeros(18);
    }
    out.End(strf);
    if (index == AviTestIndex::OpenDml)
    {
        const size_t indx = out.Begin(MakeFourCC('i', 'n', 'd', 'x'));
        out.U16(4);
        out.U8(0);
        out.U8(0);
        out.U32(static_cast<uint32_t>(riffs));
        out.U32(ChunkId(stream));
        out.Zeros(12);
        superEntry = out.Size();
        // One 16-byte entry per RIFF chunk, zeroed because the 'ix##' positions are not known
        // until the frames are written.
        out.Zeros(16 * riffs);
        out.End(indx);
    }
    out.End(strl);
}

} // namespace

// Writes the low byte first, so 0x00204060 is stored as 60 40 20 00. Nothing checks the range:
// position + 4 must not pass the end of bytes.
void PatchU32(std::vector<uint8_t>& bytes, uint64_t position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[position + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

std::vector<AviTestFrame> AviTestFrames(size_t videoFrames)
{
    std::vector<AviTestFrame> frames;
    for (size_t i = 0; i < videoFrames; ++i)
    {
        AviTestFrame video;
        // Sizes cycle through 10 to 16 bytes and the fill is the frame's number, so a mixed-up
        // frame shows; the fill repeats after 256 frames.
        video.data.assign(10 + i % 7, static_cast<uint8_t>(i));
        video.key = i % 4 == 0;
        frames.push_back(video);
        AviTestFrame audio;
        audio.stream = 1;
        audio.data.assign(5 + i % 2, static_cast<uint8_t>(0x80 + i));
        frames.push_back(audio);
    }
    return frames;
}

AviTestFrame AviTestPaletteChange()
{
    CChunkBuilder change;
    change.U8(1);
    change.U8(4);
    change.U16(0);
    for (uint32_t i = 0; i < 4; ++i)
    {
        change.U32(0x00204060u + i);
    }
    AviTestFrame frame;
    frame.data = change.Data();
    frame.paletteChange = true;
    return frame;
}

AviTestFile BuildAviTestFile(const std::vector<AviTestFrame>& frames, AviTestIndex index, size_t framesPerRiff)
{
    // At least 1, so that an empty frame list does not divide by zero below.
    const size_t perRiff = framesPerRiff == 0 ? std::max<size_t>(frames.size(), 1) : framesPerRiff;
    // Rounds up: 5 frames at 2 per RIFF chunk give (5 + 1) / 2 = 3. No frames still give one RIFF
    // chunk, which holds the headers.
    const size_t riffs = std::max<size_t>((frames.size() + perRiff - 1) / perRiff, 1);
    AviTestFile file;
    CChunkBuilder out;
    uint64_t superEntries[kStreams] = {};
    struct Written
    {
        uint32_t stream;
        FourCC id;
        uint64_t header;
        uint32_t size;
        bool key;
    };
    for (size_t r = 0; r < riffs; ++r)
    {
        const size_t riff =
            out.BeginList(kRiff, r == 0 ? MakeFourCC('A', 'V', 'I', ' ') : MakeFourCC('A', 'V', 'I', 'X'));
        if (r == 0)
        {
            const size_t hdrl = out.BeginList(kList, MakeFourCC('h', 'd', 'r', 'l'));
            const size_t avih = out.Begin(MakeFourCC('a', 'v', 'i', 'h'));
            out.Zeros(56);
            out.End(avih);
            for (uint32_t s = 0; s < kStreams; ++s)
            {
                WriteStreamList(out, s, riffs, index, superEntries[s]);
            }
            out.End(hdrl);
        }
        const size_t movi = out.BeginList(kList, MakeFourCC('m', 'o', 'v', 'i'));
        std::vector<Written> written;
        for (size_t f = r * perRiff; f < std::min(frames.size(), (r + 1) * perRiff); ++f)
        {
            const AviTestFrame& frame = frames[f];
            const size_t chunk = out.Begin(ChunkId(frame));
            out.Bytes(frame.data.data(), frame.data.size());
            out.End(chunk);
            file.chunkHeaders.push_back(chunk);
            written.push_back(
                {frame.stream, ChunkId(frame), chunk, static_cast<uint32_t>(frame.data.size()), frame.key});
        }
        for (uint32_t s = 0; index == AviTestIndex::OpenDml && s < kStreams; ++s)
        {
            const size_t ix = out.Begin(s == 0 ? MakeFourCC('i', 'x', '0', '0') : MakeFourCC('i', 'x', '0', '1'));
            // Matching the id as well as the stream keeps out palette changes, which share stream
            // 0 with the frames.
            const auto inIndex = [s](const Written& w) { return w.stream == s && w.id == ChunkId(s); };
            const auto count = std::count_if(written.begin(), written.end(), inIndex);
            out.U16(2);
            out.U8(0);
            out.U8(1);
            out.U32(static_cast<uint32_t>(count));
            out.U32(ChunkId(s));
            out.U64(movi);
            out.U32(0);
            for (const Written& w : written)
            {
                if (inIndex(w))
                {
                    // Offsets point at the chunk's data, 8 bytes past its header, and count from
                    // the base written above, the 'movi' list's position.
                    out.U32(static_cast<uint32_t>(w.header + 8 - movi));
                    // Bit 31 marks a frame that is not a key: 10 such bytes are stored as
                    // 0x8000000A.
                    out.U32(w.size | (w.key ? 0 : 0x80000000u));
                }
            }
            out.End(ix);
            file.standardIndexes.push_back(ix);
            // RIFF chunk r's entry lies 16 * r bytes past the stream's first, so r = 2 patches at
            // +32. The size is taken after End so that it covers the finished chunk, header
            // included. The offset's high half is written as zero, which holds for files under 4
            // GB.
            const uint64_t entry = superEntries[s] + 16 * r;
            out.PatchU32(entry, static_cast<uint32_t>(ix));
            out.PatchU32(entry + 4, 0);
            out.PatchU32(entry + 8, static_cast<uint32_t>(out.Size() - ix));
        }
        out.End(movi);
        // Covers the first RIFF chunk's frames alone, since written starts afresh for each one;
        // with Legacy, frames in later RIFF chunks have no index entry.
        if (r == 0 && index != AviTestIndex::None)
        {
            const size_t idx1 = out.Begin(MakeFourCC('i', 'd', 'x', '1'));
            for (const Written& w : written)
            {
                out.U32(w.id);
                out.U32(w.key ? 0x10 : 0);
                // Unlike 'ix##', this offset leads to the chunk's header and counts from the
                // 'movi' type code, so the first chunk's is 4.
                out.U32(static_cast<uint32_t>(w.header - (movi + 8)));
                out.U32(w.size);
            }
            out.End(idx1);
        }
        out.End(riff);
    }
    // Stays 0 unless the index is OpenDml.
    file.firstSuperEntry = superEntries[0];
    file.bytes = out.Data();
    return file;
}
