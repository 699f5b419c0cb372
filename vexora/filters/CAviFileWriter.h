// Writes an AVI file in the OpenDML (AVI 2.0) layout, so that files past 1 GB and 4 GB stay
// readable:
//   RIFF 'AVI ' { LIST 'hdrl' { avih, LIST 'strl' { strh, strf, indx } per stream,
//                               LIST 'odml' { dmlh } },
//                 LIST 'movi' { data chunks, ix## per stream }, idx1 }
//   RIFF 'AVIX' { LIST 'movi' { data chunks, ix## per stream } } ...
// Each RIFF chunk stays within the split size (1 GB). Every stream's 'indx' super index
// lists its 'ix##' standard indexes, one per RIFF chunk; the legacy 'idx1' covers the first
// RIFF chunk for readers that know only AVI 1.0. The header is written with room for every
// field when the file opens and rewritten with the final values when it is finished.
//
// While recording, the file keeps room on disk for the indexes that would close it now (they
// grow with every chunk), so a write that fails (a full disk) still leaves a file that can be
// closed as a valid AVI holding every chunk written completely before the failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CChunkBuilder.h"
#include "CFileOutput.h"

struct AviStreamInfo
{
    bool video = false;
    // The 'strf' contents: a BITMAPINFOHEADER (with any colour table or extra data) for
    // video, a WAVEFORMATEX with its cbSize extra bytes for audio.
    std::vector<uint8_t> format;
    FourCC handler = 0;
    // Time base: `rate / scale` chunks per second (video) or blocks per second (audio).
    uint32_t scale = 1;
    uint32_t rate = 1;
    // 0 for video; the block size for audio.
    uint32_t sampleSize = 0;
    // Video frame size.
    uint32_t width = 0;
    uint32_t height = 0;
};

class CAviFileWriter
{
public:
    static const uint64_t kDefaultRiffSplitSize = 0x40000000;
    // Room reserved in each stream's super index: one entry per RIFF chunk holding data of
    // the stream.
    static const uint32_t kSuperIndexEntries = 256;

    CAviFileWriter();
    // The largest size of one RIFF chunk. Lowering it makes short files span several.
    void SetRiffSplitSize(uint64_t bytes) { m_splitSize = bytes; }

    HRESULT Open(const std::wstring& path, const std::vector<AviStreamInfo>& streams);
    // Appends one chunk of a stream; a zero-sized video chunk marks a dropped frame.
    HRESULT WriteChunk(size_t stream, const void* data, uint32_t size, bool keyFrame);
    // Closes the last RIFF chunk, writes the final header and cuts the file to its end.
    // With a master stream (its index, or -1 for none), the other streams' rates are
    // adjusted so that each lasts as long as the master stream. When the disk fills up
    // meanwhile, the file keeps what fits (as below) and the failure is returned.
    HRESULT Finish(int masterStream);
    // After a failed write: rolls back to the end of the last complete chunk whose closing
    // indexes fit in the room the file holds on disk, and finishes the file there.
    HRESULT FinishAfterFailure(int masterStream);

    bool IsOpen() const { return m_file.IsOpen(); }
    uint64_t ChunkCount(size_t stream) const { return m_streams[stream].chunks; }

private:
    struct IndexEntry
    {
        uint64_t position;
        uint32_t size;
        bool key;
    };
    struct SuperEntry
    {
        uint64_t position;
        uint32_t size;
        uint32_t duration;
    };
    struct Stream
    {
        AviStreamInfo info;
        FourCC chunkId = 0;
        FourCC indexId = 0;
        std::vector<IndexEntry> segment;
        std::vector<SuperEntry> super;
        uint64_t chunks = 0;
        uint64_t bytes = 0;
        uint64_t firstRiffChunks = 0;
        uint32_t largestChunk = 0;
    };
    struct Timing
    {
        uint32_t scale;
        uint32_t rate;
    };

    HRESULT BeginMovi(FourCC riffType);
    // Writes out what is buffered (a failure there changes nothing), then the current RIFF
    // chunk's indexes and sizes.
    HRESULT EndSegment();
    HRESULT WriteSegmentEnd();
    HRESULT CloseFile(int masterStream);
    HRESULT WriteHeaderAndFinish(int masterStream);
    // Bytes of the indexes that close the current RIFF chunk with `counts[i]` chunks of
    // stream i in it and `legacy` entries in 'idx1'.
    uint64_t ClosingBytes(const std::vector<size_t>& counts, size_t legacy) const;
    uint64_t ClosingBytes() const;
    // Rolls back to the latest chunk end whose closing indexes end within `room`; false when
    // not even the empty file fits.
    bool RollBackToFit(uint64_t room);
    void KeepChunks(const std::vector<size_t>& counts, size_t legacy);
    HRESULT WriteStandardIndex(Stream& s);
    HRESULT WriteLegacyIndex();
    uint64_t SegmentSizeWith(size_t stream, uint32_t chunkBytes) const;
    void BuildHeader(CChunkBuilder& out, int masterStream) const;
    std::vector<Timing> Timings(int masterStream) const;
    uint32_t Length(const Stream& s) const;

    CFileOutput m_file;
    std::vector<Stream> m_streams;
    uint64_t m_splitSize;
    uint64_t m_riffStart;
    uint64_t m_moviStart;
    bool m_firstSegment;
    // A failure while closing a RIFF chunk left the indexes half written: no roll-back.
    bool m_broken;
    // Chunks of the first RIFF chunk, in file order, for 'idx1'.
    std::vector<std::pair<size_t, IndexEntry>> m_legacy;
};
