// The toolkit's own AVI reader: the RIFF 'AVI ' chunk and any 'AVIX' chunks after it, each
// stream's header and format, and each stream's chunks from the best index the file offers:
// the OpenDML 'indx'/'ix##' indexes, else the legacy 'idx1' of a file of one RIFF chunk, else a
// walk through the 'movi' lists (a walk knows no key flags, so every chunk is taken as a sync
// point and the stream says its flags are not known). A video stream's palette changes ('##pc')
// are not its frames: the 'idx1' or the lists place each before the frames it is for; an 'ix##'
// holds frames alone, so beside OpenDML indexes the lists of a picture with a colour table are
// walked for its changes, each placed before the frames whose data lie after it. Every
// size, offset and count read from the file is checked against the file's length in 64-bit
// arithmetic before it is used; an index with any entry outside the file is not trusted, and a
// chunk cut by the end of the file is left out. Each 'ix##' is read once however
// many super-index entries name it, and the entries kept never pass what the file's bytes can
// hold, so memory and time grow with the file's size, not its square. Platform-neutral, so the
// fuzz target and the host tests run it natively.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"

enum class AviReadStatus
{
    Ok,
    // Not a RIFF 'AVI ' file.
    NotAvi,
    // A RIFF 'AVI ' file without a readable stream header or without any data chunk.
    NothingReadable,
};

enum class AviIndexKind
{
    None,
    OpenDml,
    Legacy,
    Walk,
};

class CAviReader
{
public:
    AviReadStatus Read(CAviByteSource& source);

    const std::vector<AviStream>& Streams() const { return m_streams; }
    // Which index the chunks came from.
    AviIndexKind IndexKind() const { return m_indexKind; }

private:
    struct Range
    {
        uint64_t begin;
        uint64_t end;
    };

    bool ReadHeaderList(CAviByteSource& source, const Range& list);
    void ReadStreamList(CAviByteSource& source, const Range& list);
    bool ReadOpenDmlIndexes(CAviByteSource& source);
    bool ReadStandardIndex(CAviByteSource& source, uint64_t position, uint32_t chunkId, AviStream& stream);
    bool ReadLegacyIndex(CAviByteSource& source);
    // Hands each data chunk of the list (and of the 'rec ' lists in it) in file order to `take`,
    // with its id; a walk knows no key flags, so each is marked key.
    using ChunkTaker = std::function<void(uint32_t id, const AviChunk& chunk)>;
    void WalkMovi(CAviByteSource& source, const Range& movi, int depth, const ChunkTaker& take);
    // Finds the palette changes of the streams with a colour table in the lists and places each
    // before the frames (as the OpenDML indexes gave them) whose data lie after it.
    void PlacePaletteChangesByPosition(CAviByteSource& source);
    // Drops the streams that cannot be offered and tells whether anything is left to read.
    AviReadStatus Finish();
    // Forgets the chunks of an index found untrustworthy part-way.
    void ClearChunks();
    bool AnyChunk() const;

    std::vector<AviStream> m_streams;
    // Each stream's 'indx' contents (empty when it has none).
    std::vector<std::vector<uint8_t>> m_superIndexes;
    std::vector<Range> m_movis;
    // The 'ix##' chunks already read, by position, and how many more entries the file can hold.
    std::set<uint64_t> m_indexesRead;
    uint64_t m_indexEntriesLeft = 0;
    Range m_idx1 = {0, 0};
    uint64_t m_size = 0;
    AviIndexKind m_indexKind = AviIndexKind::None;
};
