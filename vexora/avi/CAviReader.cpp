#include "CAviReader.h"

#include <algorithm>

#include "CChunkBuilder.h"
#include "RiffFields.h"

namespace {

const uint32_t kRiff = MakeFourCC('R', 'I', 'F', 'F');
const uint32_t kList = MakeFourCC('L', 'I', 'S', 'T');
const uint32_t kAvi = MakeFourCC('A', 'V', 'I', ' ');
const uint32_t kAvix = MakeFourCC('A', 'V', 'I', 'X');
const uint32_t kHdrl = MakeFourCC('h', 'd', 'r', 'l');
const uint32_t kStrl = MakeFourCC('s', 't', 'r', 'l');
const uint32_t kStrh = MakeFourCC('s', 't', 'r', 'h');
const uint32_t kStrf = MakeFourCC('s', 't', 'r', 'f');
const uint32_t kIndx = MakeFourCC('i', 'n', 'd', 'x');
const uint32_t kMovi = MakeFourCC('m', 'o', 'v', 'i');
const uint32_t kRec = MakeFourCC('r', 'e', 'c', ' ');
const uint32_t kIdx1 = MakeFourCC('i', 'd', 'x', '1');

// 'strh' up to and including the sample size.
const uint32_t kStreamHeaderBytes = 48;
// The fixed fields of an 'indx' or 'ix##' chunk's data.
const uint32_t kIndexFixedBytes = 24;
const uint8_t kIndexOfIndexes = 0;
const uint8_t kIndexOfChunks = 1;
const uint32_t kDeltaFrameBit = 0x80000000u;
const uint32_t kLegacyKeyFrame = 0x10;
// Header blocks (formats, super indexes) beyond this are not a stream's, whatever the file says.
const uint64_t kLargestHeaderBlock = 1u << 20;
// The largest 'ix##' or 'idx1' read in one piece: far above what a 1 GB RIFF chunk needs.
const uint64_t kLargestIndex = 256u << 20;
// A bitmap header up to and including its bit count.
const size_t kBitCountEnd = 16;

// A chunk's header: its id, the size it claims and where its data starts.
struct ChunkHeader
{
    uint32_t id;
    uint32_t size;
    uint64_t data;
};

bool ReadHeader(CAviByteSource& source, uint64_t position, uint64_t end, ChunkHeader& header)
{
    uint8_t bytes[8];
    if (end < 8 || position > end - 8 || !source.Read(position, bytes, sizeof(bytes)))
    {
        return false;
    }
    header.id = LeU32(bytes);
    header.size = LeU32(bytes + 4);
    header.data = position + 8;
    return true;
}

// Where the next chunk starts (a chunk of odd size is followed by a pad byte).
uint64_t NextChunk(const ChunkHeader& header)
{
    return header.data + header.size + (header.size & 1u);
}

// A list's type, when the list is long enough to hold one.
bool ReadListType(CAviByteSource& source, const ChunkHeader& header, uint64_t end, uint32_t& type)
{
    uint8_t bytes[4];
    if (header.size < 4 || header.data > end - 4 || !source.Read(header.data, bytes, sizeof(bytes)))
    {
        return false;
    }
    type = LeU32(bytes);
    return true;
}

bool ReadBlock(CAviByteSource& source, uint64_t position, uint64_t size, uint64_t largest, std::vector<uint8_t>& block)
{
    if (size > largest)
    {
        return false;
    }
    block.resize(static_cast<size_t>(size));
    return source.Read(position, block.data(), block.size());
}

// A video stream's palette change ('00pc', AVIPALCHANGE): new colours for the frames after it,
// not a frame.
bool IsPaletteChange(uint32_t id)
{
    return ((id >> 16) & 0xFF) == 'p' && ((id >> 24) & 0xFF) == 'c';
}

// The stream whose frames, sound or palette changes a data chunk id ('00dc', '01wb', '00pc', ...)
// holds, or -1.
int StreamOfChunk(uint32_t id)
{
    const char c0 = static_cast<char>(id & 0xFF);
    const char c1 = static_cast<char>((id >> 8) & 0xFF);
    if (c0 < '0' || c0 > '9' || c1 < '0' || c1 > '9')
    {
        return -1;
    }
    return (c0 - '0') * 10 + (c1 - '0');
}

// Whether a palette change means anything to the stream: a picture of 1 to 8 bits, whose pixels
// index a colour table.
bool HasColourTable(const AviStream& stream)
{
    if (stream.type != kAviVideoStream || stream.format.size() < kBitCountEnd)
    {
        return false;
    }
    const uint32_t bits = LeU16(&stream.format[kBitCountEnd - 2]);
    return bits >= 1 && bits <= 8;
}

// Takes a data chunk found in an index or a list: a frame or sound chunk among the stream's
// chunks, a palette change among its changes, placed before the frames that follow it.
void AddChunk(uint32_t id, const AviChunk& chunk, std::vector<AviStream>& streams)
{
    const int index = StreamOfChunk(id);
    if (index < 0 || static_cast<size_t>(index) >= streams.size())
    {
        return;
    }
    AviStream& stream = streams[static_cast<size_t>(index)];
    if (IsPaletteChange(id))
    {
        stream.paletteChanges.push_back({chunk.position, chunk.size, stream.chunks.size()});
        return;
    }
    stream.chunks.push_back(chunk);
}

} // namespace

AviReadStatus CAviReader::Read(CAviByteSource& source)
{
    m_streams.clear();
    m_superIndexes.clear();
    m_movis.clear();
    m_idx1 = {0, 0};
    m_indexKind = AviIndexKind::None;
    m_size = source.Size();

    bool header = false;
    uint64_t position = 0;
    ChunkHeader riff;
    uint32_t riffType = 0;
    while (ReadHeader(source, position, m_size, riff) && riff.id == kRiff &&
           ReadListType(source, riff, m_size, riffType))
    {
        const bool first = position == 0;
        if (riffType != (first ? kAvi : kAvix))
        {
            break;
        }
        // A file cut short keeps what lies before the cut.
        const uint64_t end = std::min<uint64_t>(riff.data + riff.size, m_size);
        ChunkHeader child;
        for (uint64_t at = riff.data + 4; ReadHeader(source, at, end, child); at = NextChunk(child))
        {
            const Range range = {child.data, std::min<uint64_t>(child.data + child.size, end)};
            uint32_t listType = 0;
            if (child.id == kList && ReadListType(source, child, end, listType))
            {
                const Range items = {range.begin + 4, range.end};
                if (listType == kHdrl && first && !header)
                {
                    header = ReadHeaderList(source, items);
                }
                else if (listType == kMovi)
                {
                    m_movis.push_back(items);
                }
            }
            else if (child.id == kIdx1 && first && child.size <= end - child.data)
            {
                // An 'idx1' cut by the end of the file lost its last entries: the lists are walked instead.
                m_idx1 = range;
            }
        }
        position = NextChunk(riff);
    }
    if (position == 0)
    {
        return AviReadStatus::NotAvi;
    }
    if (!header)
    {
        return AviReadStatus::NothingReadable;
    }

    if (ReadOpenDmlIndexes(source))
    {
        m_indexKind = AviIndexKind::OpenDml;
        PlacePaletteChangesByPosition(source);
        return Finish();
    }
    ClearChunks();
    if (m_movis.size() == 1 && ReadLegacyIndex(source))
    {
        m_indexKind = AviIndexKind::Legacy;
        return Finish();
    }
    ClearChunks();
    for (const Range& movi : m_movis)
    {
        WalkMovi(source, movi, 0, [this](uint32_t id, const AviChunk& chunk) { AddChunk(id, chunk, m_streams); });
    }
    for (AviStream& stream : m_streams)
    {
        stream.keyFlagsKnown = false;
    }
    m_indexKind = AviIndexKind::Walk;
    return Finish();
}

AviReadStatus CAviReader::Finish()
{
    // A stream list without a usable header kept its place while chunk ids were matched.
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [](const AviStream& stream) { return stream.type == 0 || stream.format.empty(); }),
                    m_streams.end());
    return AnyChunk() ? AviReadStatus::Ok : AviReadStatus::NothingReadable;
}

bool CAviReader::ReadHeaderList(CAviByteSource& source, const Range& list)
{
    ChunkHeader child;
    for (uint64_t at = list.begin; ReadHeader(source, at, list.end, child); at = NextChunk(child))
    {
        uint32_t listType = 0;
        if (child.id == kList && ReadListType(source, child, list.end, listType) && listType == kStrl)
        {
            ReadStreamList(source, {child.data + 4, std::min<uint64_t>(child.data + child.size, list.end)});
        }
    }
    return !m_streams.empty();
}

void CAviReader::ReadStreamList(CAviByteSource& source, const Range& list)
{
    AviStream stream;
    std::vector<uint8_t> superIndex;
    bool headerRead = false;
    ChunkHeader child;
    for (uint64_t at = list.begin; ReadHeader(source, at, list.end, child); at = NextChunk(child))
    {
        const uint64_t size = std::min<uint64_t>(child.size, list.end - child.data);
        std::vector<uint8_t> block;
        if (!ReadBlock(source, child.data, size, kLargestHeaderBlock, block))
        {
            continue;
        }
        if (child.id == kStrh && block.size() >= kStreamHeaderBytes && !headerRead)
        {
            headerRead = true;
            stream.type = LeU32(&block[0]);
            stream.handler = LeU32(&block[4]);
            stream.scale = LeU32(&block[20]);
            stream.rate = LeU32(&block[24]);
            stream.sampleSize = LeU32(&block[44]);
        }
        else if (child.id == kStrf && stream.format.empty())
        {
            stream.format = std::move(block);
        }
        else if (child.id == kIndx && superIndex.empty())
        {
            superIndex = std::move(block);
        }
    }
    m_streams.push_back(std::move(stream));
    m_superIndexes.push_back(std::move(superIndex));
}

bool CAviReader::ReadOpenDmlIndexes(CAviByteSource& source)
{
    m_indexesRead.clear();
    m_indexEntriesLeft = m_size / 8;
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        const std::vector<uint8_t>& super = m_superIndexes[i];
        if (m_streams[i].type == 0)
        {
            continue;
        }
        if (super.size() < kIndexFixedBytes || LeU16(&super[0]) != 4 || super[3] != kIndexOfIndexes)
        {
            return false;
        }
        const uint64_t entries = LeU32(&super[4]);
        const uint32_t chunkId = LeU32(&super[8]);
        // An index of palette changes is no index of the stream's frames.
        if (entries > (super.size() - kIndexFixedBytes) / 16 || IsPaletteChange(chunkId))
        {
            return false;
        }
        for (uint64_t e = 0; e < entries; ++e)
        {
            const uint8_t* entry = &super[kIndexFixedBytes + 16 * e];
            if (!ReadStandardIndex(source, LeU64(entry), chunkId, m_streams[i]))
            {
                return false;
            }
        }
    }
    return AnyChunk();
}

bool CAviReader::ReadStandardIndex(CAviByteSource& source, uint64_t position, uint32_t chunkId, AviStream& stream)
{
    // Many super-index entries may name one 'ix##': its chunks are taken once.
    if (!m_indexesRead.insert(position).second)
    {
        return true;
    }
    ChunkHeader header;
    uint8_t fixed[kIndexFixedBytes];
    if (!ReadHeader(source, position, m_size, header) || header.size < kIndexFixedBytes ||
        header.size > m_size - header.data || !source.Read(header.data, fixed, sizeof(fixed)))
    {
        return false;
    }
    if (LeU16(&fixed[0]) != 2 || fixed[3] != kIndexOfChunks || LeU32(&fixed[8]) != chunkId)
    {
        return false;
    }
    const uint64_t entries = LeU32(&fixed[4]);
    const uint64_t base = LeU64(&fixed[12]);
    // Index chunks may overlap one another; the entries kept stay within what the file's bytes can hold.
    if (entries > (header.size - kIndexFixedBytes) / 8 || base > m_size || entries > m_indexEntriesLeft)
    {
        return false;
    }
    m_indexEntriesLeft -= entries;
    std::vector<uint8_t> block;
    if (!ReadBlock(source, header.data + kIndexFixedBytes, entries * 8, kLargestIndex, block))
    {
        return false;
    }
    for (uint64_t e = 0; e < entries; ++e)
    {
        const uint8_t* entry = &block[8 * e];
        AviChunk chunk;
        chunk.position = base + LeU32(entry);
        const uint32_t size = LeU32(entry + 4);
        chunk.size = size & ~kDeltaFrameBit;
        chunk.key = (size & kDeltaFrameBit) == 0;
        if (chunk.position > m_size || chunk.size > m_size - chunk.position)
        {
            return false;
        }
        stream.chunks.push_back(chunk);
    }
    return true;
}

bool CAviReader::ReadLegacyIndex(CAviByteSource& source)
{
    const uint64_t entries = (m_idx1.end - m_idx1.begin) / 16;
    std::vector<uint8_t> block;
    if (entries == 0 || !ReadBlock(source, m_idx1.begin, entries * 16, kLargestIndex, block))
    {
        return false;
    }
    // Offsets count from the 'movi' list type; a few writers give file positions instead.
    const uint64_t moviType = m_movis.front().begin - 4;
    const uint64_t base = LeU32(&block[8]) >= moviType ? 0 : moviType;
    for (uint64_t e = 0; e < entries; ++e)
    {
        const uint8_t* entry = &block[16 * e];
        const uint32_t id = LeU32(entry);
        const int index = StreamOfChunk(id);
        if (index < 0 || static_cast<size_t>(index) >= m_streams.size())
        {
            continue;
        }
        AviChunk chunk;
        chunk.position = base + LeU32(entry + 8) + 8;
        chunk.size = LeU32(entry + 12);
        chunk.key = (LeU32(entry + 4) & kLegacyKeyFrame) != 0;
        if (chunk.position > m_size || chunk.size > m_size - chunk.position)
        {
            return false;
        }
        AddChunk(id, chunk, m_streams);
    }
    return AnyChunk();
}

void CAviReader::PlacePaletteChangesByPosition(CAviByteSource& source)
{
    if (std::none_of(m_streams.begin(), m_streams.end(), HasColourTable))
    {
        return;
    }
    // Where each such stream's frames start, in file order: a change is for the frames after it.
    std::vector<std::vector<uint64_t>> starts(m_streams.size());
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        if (HasColourTable(m_streams[i]))
        {
            for (const AviChunk& chunk : m_streams[i].chunks)
            {
                starts[i].push_back(chunk.position);
            }
            std::sort(starts[i].begin(), starts[i].end());
        }
    }
    // The walk meets the changes in file order, so each stream's stay in the order of its frames.
    const auto take = [&](uint32_t id, const AviChunk& chunk) {
        const int index = StreamOfChunk(id);
        if (!IsPaletteChange(id) || index < 0 || static_cast<size_t>(index) >= m_streams.size() ||
            !HasColourTable(m_streams[static_cast<size_t>(index)]))
        {
            return;
        }
        const std::vector<uint64_t>& frames = starts[static_cast<size_t>(index)];
        const uint64_t before =
            static_cast<uint64_t>(std::lower_bound(frames.begin(), frames.end(), chunk.position) - frames.begin());
        m_streams[static_cast<size_t>(index)].paletteChanges.push_back({chunk.position, chunk.size, before});
    };
    for (const Range& movi : m_movis)
    {
        WalkMovi(source, movi, 0, take);
    }
}

void CAviReader::WalkMovi(CAviByteSource& source, const Range& movi, int depth, const ChunkTaker& take)
{
    ChunkHeader child;
    for (uint64_t at = movi.begin; ReadHeader(source, at, movi.end, child); at = NextChunk(child))
    {
        if (child.size > movi.end - child.data)
        {
            // Cut by the end of the list or the file: nothing after it is whole.
            return;
        }
        uint32_t listType = 0;
        if (child.id == kList)
        {
            if (depth == 0 && ReadListType(source, child, movi.end, listType) && listType == kRec)
            {
                WalkMovi(source, {child.data + 4, child.data + child.size}, depth + 1, take);
            }
            continue;
        }
        take(child.id, {child.data, child.size, true});
    }
}

void CAviReader::ClearChunks()
{
    for (AviStream& stream : m_streams)
    {
        stream.chunks.clear();
        stream.keyFlagsKnown = true;
        stream.paletteChanges.clear();
    }
}

bool CAviReader::AnyChunk() const
{
    return std::any_of(m_streams.begin(), m_streams.end(),
                       [](const AviStream& stream) { return !stream.chunks.empty(); });
}
