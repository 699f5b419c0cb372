/*
 * Writes an AVI file as a chain of RIFF segments, each with its own 'movi' list, so that it can
 * grow past the limits of a single RIFF chunk. WriteChunk appends data and notes it in the
 * stream's segment list; when the next chunk would pass m_splitSize, EndSegment turns those lists
 * into index chunks and BeginMovi starts an 'AVIX' segment. The header is written with empty
 * counts by Open and replaced in place at the end. The reserve on disk follows the open segment's
 * indexes, and after a failed write FinishAfterFailure drops the newest chunks until the rest can
 * be closed within it.
 */
#include "CAviFileWriter.h"

#include <algorithm>
#include <numeric>

namespace {

const FourCC kRiff = MakeFourCC('R', 'I', 'F', 'F');
const FourCC kList = MakeFourCC('L', 'I', 'S', 'T');
const FourCC kMovi = MakeFourCC('m', 'o', 'v', 'i');

const uint32_t kAvifHasIndex = 0x10;
const uint32_t kAvifIsInterleaved = 0x100;
const uint32_t kAvifTrustCkType = 0x800;
const uint32_t kAviifKeyFrame = 0x10;
// The two indexes mark frames in opposite ways: 'idx1' sets a flag on key frames, while a standard
// index sets the top bit of the size on frames that are not.
const uint32_t kDeltaFrameBit = 0x80000000u;
const uint8_t kIndexOfIndexes = 0;
const uint8_t kIndexOfChunks = 1;
const uint32_t kDmlhSize = 248;
// An 'ix##' chunk: header, then 24 bytes of fields, then 8 bytes per entry.
const uint32_t kStdIndexFixed = 8 + 24;

// Two decimal digits and two letters: stream 12 with 'd' and 'c' gives "12dc". This is why Open
// refuses more than 99 streams.
FourCC StreamChunkId(size_t index, char a, char b)
{
    return MakeFourCC(static_cast<char>('0' + index / 10), static_cast<char>('0' + index % 10), a, b);
}

bool IsUncompressedVideo(const std::vector<uint8_t>& format)
{
    // biCompression sits at offset 16 of the BITMAPINFOHEADER: BI_RGB (0) or BI_BITFIELDS (3).
    if (format.size() < 20)
    {
        return true;
    }
    const uint32_t compression =
        format[16] | (format[17] << 8) | (format[18] << 16) | (static_cast<uint32_t>(format[19]) << 24);
    return compression == 0 || compression == 3;
}

// Brings a ratio into 32-bit fields, keeping it as exact as the fields allow.
void Reduce(uint64_t& num, uint64_t& den)
{
    const uint64_t g = std::gcd(num, den);
    // The greatest common divisor is 0 when both values are 0, and this test keeps that out of the
    // division.
    if (g > 1)
    {
        num /= g;
        den /= g;
    }
    // Both sides are halved together to keep the ratio, and rounded up so that a nonzero side
    // never becomes 0: 4294967297 / 3 becomes 2147483649 / 2.
    while (num > 0xFFFFFFFFu || den > 0xFFFFFFFFu)
    {
        num = (num + 1) >> 1;
        den = (den + 1) >> 1;
    }
    if (den == 0)
    {
        den = 1;
    }
}

} // namespace

CAviFileWriter::CAviFileWriter()
    : m_splitSize(kDefaultRiffSplitSize), m_riffStart(0), m_moviStart(0), m_firstSegment(true), m_broken(false)
{
}

HRESULT CAviFileWriter::Open(const std::wstring& path, const std::vector<AviStreamInfo>& streams)
{
    if (streams.empty() || streams.size() > 99)
    {
        return E_INVALIDARG;
    }
    m_streams.clear();
    m_legacy.clear();
    for (size_t i = 0; i < streams.size(); i++)
    {
        Stream s;
        s.info = streams[i];
        if (s.info.video)
        {
            s.chunkId = StreamChunkId(i, 'd', IsUncompressedVideo(s.info.format) ? 'b' : 'c');
        }
        else
        {
            s.chunkId = StreamChunkId(i, 'w', 'b');
        }
        // Index chunks carry the stream number after the letters, data chunks before them.
        s.indexId = MakeFourCC('i', 'x', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10));
        m_streams.push_back(s);
    }
    HRESULT hr = m_file.Open(path);
    if (FAILED(hr))
    {
        return hr;
    }
    m_riffStart = 0;
    m_firstSegment = true;
    m_broken = false;
    CChunkBuilder head;
    head.U32(kRiff);
    head.U32(0);
    head.U32(MakeFourCC('A', 'V', 'I', ' '));
    // No master stream yet, so the header carries the timings as given. Its size must equal that
    // of the final header, which is written over it.
    BuildHeader(head, -1);
    hr = m_file.Write(head.Data().data(), head.Size());
    if (SUCCEEDED(hr))
    {
        // Zero means no new RIFF chunk: the first one has just been written with the header.
        hr = BeginMovi(0);
    }
    // The header goes to disk at once, with room to close the file empty.
    if (SUCCEEDED(hr))
    {
        m_file.SetReserve(ClosingBytes());
        hr = m_file.Flush();
    }
    if (FAILED(hr))
    {
        m_file.Close();
    }
    return hr;
}

HRESULT CAviFileWriter::BeginMovi(FourCC riffType)
{
    CChunkBuilder b;
    if (riffType != 0)
    {
        m_riffStart = m_file.Position();
        b.U32(kRiff);
        b.U32(0);
        b.U32(riffType);
    }
    // The list begins after whatever is already in the builder: 12 bytes on if a RIFF header
    // precedes it, otherwise at the current position. Both sizes stay 0 until WriteSegmentEnd
    // fills them in.
    m_moviStart = m_file.Position() + b.Size();
    b.U32(kList);
    b.U32(0);
    b.U32(kMovi);
    return m_file.Write(b.Data().data(), b.Size());
}

// Counts what WriteSegmentEnd will add to the file. Two streams with 100 and 0 entries in the
// first segment, and 100 legacy entries, need 32 + 800 for the standard index and 8 + 1600 for
// 'idx1', 2440 bytes in all.
uint64_t CAviFileWriter::ClosingBytes(const std::vector<size_t>& counts, size_t legacy) const
{
    uint64_t size = 0;
    for (size_t entries : counts)
    {
        if (entries > 0)
        {
            size += kStdIndexFixed + 8ull * entries;
        }
    }
    // 'idx1' belongs to the first RIFF chunk only, and its 8-byte header is due even without
    // entries.
    if (m_firstSegment)
    {
        size += 8 + 16ull * legacy;
    }
    return size;
}

uint64_t CAviFileWriter::ClosingBytes() const
{
    std::vector<size_t> counts;
    for (const Stream& s : m_streams)
    {
        counts.push_back(s.segment.size());
    }
    return ClosingBytes(counts, m_legacy.size());
}

// The size the RIFF chunk would have if it took this chunk and were closed right after. The chunk
// counts with its 8-byte header and its pad byte, so 5 bytes of data take 14, and with one more
// entry in the indexes.
uint64_t CAviFileWriter::SegmentSizeWith(size_t stream, uint32_t chunkBytes) const
{
    std::vector<size_t> counts;
    for (size_t i = 0; i < m_streams.size(); i++)
    {
        counts.push_back(m_streams[i].segment.size() + (i == stream ? 1 : 0));
    }
    return m_file.Position() - m_riffStart + 8 + chunkBytes + (chunkBytes & 1) +
           ClosingBytes(counts, m_legacy.size() + 1);
}

HRESULT CAviFileWriter::WriteChunk(size_t stream, const void* data, uint32_t size, bool keyFrame)
{
    if (!m_file.IsOpen() || stream >= m_streams.size())
    {
        return E_UNEXPECTED;
    }
    bool segmentHasData = false;
    for (const Stream& s : m_streams)
    {
        segmentHasData = segmentHasData || !s.segment.empty();
    }
    HRESULT hr = S_OK;
    // A segment without data takes the chunk whatever its size; otherwise a chunk larger than the
    // split size would only start another empty segment.
    if (segmentHasData && SegmentSizeWith(stream, size) > m_splitSize)
    {
        hr = EndSegment();
        if (SUCCEEDED(hr))
        {
            hr = BeginMovi(MakeFourCC('A', 'V', 'I', 'X'));
        }
        if (FAILED(hr))
        {
            return hr;
        }
    }
    Stream& s = m_streams[stream];
    // The position is read before the header goes out, so it points at the chunk's header and not
    // at its data.
    const IndexEntry entry = {m_file.Position(), size, keyFrame};
    const uint32_t header[2] = {s.chunkId, size};
    hr = m_file.Write(header, sizeof(header));
    if (SUCCEEDED(hr) && size > 0)
    {
        hr = m_file.Write(data, size);
    }
    // RIFF chunks start at even offsets. The pad byte is not part of the size in the chunk header.
    if (SUCCEEDED(hr) && (size & 1))
    {
        const uint8_t pad = 0;
        hr = m_file.Write(&pad, 1);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // The chunk is recorded only once all its bytes were accepted. After a failed write the lists
    // therefore end at the last complete chunk, which RollBackToFit builds on.
    s.segment.push_back(entry);
    s.chunks++;
    s.bytes += size;
    s.largestChunk = std::max(s.largestChunk, size);
    if (m_firstSegment)
    {
        s.firstRiffChunks++;
        m_legacy.emplace_back(stream, entry);
    }
    m_file.SetReserve(ClosingBytes());
    return S_OK;
}

HRESULT CAviFileWriter::WriteStandardIndex(Stream& s)
{
    // The header has a fixed number of slots for each stream, and every segment in which the
    // stream has data uses one.
    if (s.super.size() >= kSuperIndexEntries)
    {
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    }
    // Entry offsets have 32 bits and count from the segment's own list: with the list at 5000, a
    // chunk at 5012 gets 5012 + 8 - 5000 = 20.
    const uint64_t base = m_moviStart;
    CChunkBuilder b;
    const size_t chunk = b.Begin(s.indexId);
    b.U16(2);
    b.U8(0);
    b.U8(kIndexOfChunks);
    b.U32(static_cast<uint32_t>(s.segment.size()));
    b.U32(s.chunkId);
    b.U64(base);
    b.U32(0);
    uint64_t blocks = 0;
    for (const IndexEntry& e : s.segment)
    {
        // Offsets point at the chunk's data, past its 8-byte header.
        b.U32(static_cast<uint32_t>(e.position + 8 - base));
        b.U32(e.size | (e.key ? 0 : kDeltaFrameBit));
        // The index's duration in stream units: with a sample size of 4, a chunk of 17640 bytes
        // adds 4410; without a sample size each chunk adds one.
        blocks += s.info.sampleSize != 0 ? e.size / s.info.sampleSize : 1;
    }
    b.End(chunk);
    // Noted before the write, while the position still is the start of the index chunk. The size
    // includes the chunk's header.
    const SuperEntry entry = {m_file.Position(), static_cast<uint32_t>(b.Size()), static_cast<uint32_t>(blocks)};
    const HRESULT hr = m_file.Write(b.Data().data(), b.Size());
    if (SUCCEEDED(hr))
    {
        // The segment list is emptied once its index is accepted, ready for the next segment.
        s.super.push_back(entry);
        s.segment.clear();
    }
    return hr;
}

HRESULT CAviFileWriter::WriteLegacyIndex()
{
    // 'idx1' offsets count from the 'movi' list type, four bytes into the list's data.
    const uint64_t base = m_moviStart + 8;
    CChunkBuilder b;
    const size_t chunk = b.Begin(MakeFourCC('i', 'd', 'x', '1'));
    for (const auto& item : m_legacy)
    {
        b.U32(m_streams[item.first].chunkId);
        b.U32(item.second.key ? kAviifKeyFrame : 0);
        // Unlike the standard index, this one points at the chunk's header: with the list at 5000,
        // a chunk at 5012 gets 4.
        b.U32(static_cast<uint32_t>(item.second.position - base));
        b.U32(item.second.size);
    }
    b.End(chunk);
    m_legacy.clear();
    return m_file.Write(b.Data().data(), b.Size());
}

HRESULT CAviFileWriter::EndSegment()
{
    // Buffered data goes out before any index is written. If this fails, the lists are still
    // complete and FinishAfterFailure can roll back.
    HRESULT hr = m_file.Flush();
    if (FAILED(hr))
    {
        return hr;
    }
    hr = WriteSegmentEnd();
    // A failure from here on may leave some lists already emptied, so a rollback would have
    // nothing reliable to work from.
    m_broken = FAILED(hr);
    return hr;
}

// The order follows the nesting: the standard indexes lie inside the 'movi' list, so they come
// before its size is filled in; 'idx1' lies behind the list but inside the RIFF chunk, so it comes
// before that size. A stream without chunks in this segment gets no index.
HRESULT CAviFileWriter::WriteSegmentEnd()
{
    HRESULT hr = S_OK;
    for (Stream& s : m_streams)
    {
        if (!s.segment.empty())
        {
            hr = WriteStandardIndex(s);
            if (FAILED(hr))
            {
                return hr;
            }
        }
    }
    // A size field does not count its own 8-byte header: a list from 5000 to 9000 has size 3992.
    uint32_t size = static_cast<uint32_t>(m_file.Position() - m_moviStart - 8);
    hr = m_file.WriteAt(m_moviStart + 4, &size, 4);
    if (SUCCEEDED(hr) && m_firstSegment)
    {
        hr = WriteLegacyIndex();
        m_firstSegment = false;
    }
    if (SUCCEEDED(hr))
    {
        size = static_cast<uint32_t>(m_file.Position() - m_riffStart - 8);
        hr = m_file.WriteAt(m_riffStart + 4, &size, 4);
    }
    return hr;
}

// The length in the unit that scale and rate refer to: sample blocks if the stream has a sample
// size, otherwise chunks.
uint32_t CAviFileWriter::Length(const Stream& s) const
{
    const uint64_t length = s.info.sampleSize != 0 ? s.bytes / s.info.sampleSize : s.chunks;
    return static_cast<uint32_t>(std::min<uint64_t>(length, 0xFFFFFFFFu));
}

// Keeps the given scale and rate unless a master stream with a known duration is named. The other
// streams are then stretched or squeezed to last exactly as long as the master, up to the rounding
// in Reduce.
std::vector<CAviFileWriter::Timing> CAviFileWriter::Timings(int masterStream) const
{
    std::vector<Timing> timings;
    for (const Stream& s : m_streams)
    {
        timings.push_back({s.info.scale, s.info.rate});
    }
    if (masterStream < 0 || static_cast<size_t>(masterStream) >= m_streams.size())
    {
        return timings;
    }
    // The master stream's duration in 100 ns units.
    const Stream& master = m_streams[masterStream];
    // 300 frames at scale 1 and rate 30 give 300 * 10000000 / 30 = 100000000 units, or 10 seconds.
    const uint64_t duration =
        master.info.rate != 0 ? Length(master) * 10000000ull * master.info.scale / master.info.rate : 0;
    if (duration == 0)
    {
        return timings;
    }
    for (size_t i = 0; i < m_streams.size(); i++)
    {
        const uint64_t length = Length(m_streams[i]);
        // The master keeps its own timing, and a stream without data has no length to fit.
        if (static_cast<int>(i) == masterStream || length == 0)
        {
            continue;
        }
        // The rate is length over duration: 480480 blocks in 10 seconds reduce to rate 48048 and
        // scale 1.
        uint64_t rate = length * 10000000ull;
        uint64_t scale = duration;
        Reduce(rate, scale);
        timings[i] = {static_cast<uint32_t>(scale), static_cast<uint32_t>(rate)};
    }
    return timings;
}

// Builds the 'hdrl' list from the streams' present counts. Its size depends on the stream count
// and the format blocks but not on how much was written, so the last call yields as many bytes as
// the first.
void CAviFileWriter::BuildHeader(CChunkBuilder& out, int masterStream) const
{
    const std::vector<Timing> timings = Timings(masterStream);
    const Stream* video = NULL;
    uint32_t videoIndex = 0;
    uint64_t bytesPerSecond = 0;
    uint32_t largest = 0;
    for (size_t i = 0; i < m_streams.size(); i++)
    {
        const Stream& s = m_streams[i];
        // The first video stream supplies the frame time, frame counts and picture size of the
        // file's main header.
        if (s.info.video && video == NULL)
        {
            video = &s;
            videoIndex = static_cast<uint32_t>(i);
        }
        largest = std::max(largest, s.largestChunk);
        const uint64_t seconds100ns =
            timings[i].rate != 0 ? Length(s) * 10000000ull * timings[i].scale / timings[i].rate : 0;
        if (seconds100ns > 0)
        {
            bytesPerSecond += s.bytes * 10000000ull / seconds100ns;
        }
    }

    const size_t hdrl = out.BeginList(kList, MakeFourCC('h', 'd', 'r', 'l'));
    const size_t avih = out.Begin(MakeFourCC('a', 'v', 'i', 'h'));
    // Microseconds per frame, rounded down: scale 1001 and rate 30000 give 33366.
    out.U32(video != NULL && timings[videoIndex].rate != 0
                ? static_cast<uint32_t>(1000000ull * timings[videoIndex].scale / timings[videoIndex].rate)
                : 0);
    out.U32(static_cast<uint32_t>(std::min<uint64_t>(bytesPerSecond, 0xFFFFFFFFu)));
    out.U32(0);
    out.U32(kAvifHasIndex | kAvifTrustCkType | (m_streams.size() > 1 ? kAvifIsInterleaved : 0));
    // The main header counts the frames of the first RIFF chunk only; the total over all segments
    // goes into 'dmlh' below.
    out.U32(video != NULL ? static_cast<uint32_t>(video->firstRiffChunks) : 0);
    out.U32(0);
    out.U32(static_cast<uint32_t>(m_streams.size()));
    // The suggested buffer has to hold the largest chunk together with its 8-byte header.
    out.U32(largest + 8);
    out.U32(video != NULL ? video->info.width : 0);
    out.U32(video != NULL ? video->info.height : 0);
    out.Zeros(16);
    out.End(avih);

    for (size_t i = 0; i < m_streams.size(); i++)
    {
        const Stream& s = m_streams[i];
        const size_t strl = out.BeginList(kList, MakeFourCC('s', 't', 'r', 'l'));
        const size_t strh = out.Begin(MakeFourCC('s', 't', 'r', 'h'));
        out.U32(s.info.video ? MakeFourCC('v', 'i', 'd', 's') : MakeFourCC('a', 'u', 'd', 's'));
        out.U32(s.info.handler);
        out.U32(0);
        out.U16(0);
        out.U16(0);
        out.U32(0);
        out.U32(timings[i].scale);
        out.U32(timings[i].rate);
        out.U32(0);
        out.U32(Length(s));
        out.U32(s.largestChunk);
        // All bits set stands for the default quality.
        out.U32(0xFFFFFFFFu);
        out.U32(s.info.sampleSize);
        out.U16(0);
        out.U16(0);
        out.U16(static_cast<uint16_t>(s.info.width));
        out.U16(static_cast<uint16_t>(s.info.height));
        out.End(strh);
        const size_t strf = out.Begin(MakeFourCC('s', 't', 'r', 'f'));
        out.Bytes(s.info.format.data(), s.info.format.size());
        out.End(strf);
        const size_t indx = out.Begin(MakeFourCC('i', 'n', 'd', 'x'));
        // Four 32-bit values per entry: an 8-byte position, a size and a duration.
        out.U16(4);
        out.U8(0);
        out.U8(kIndexOfIndexes);
        out.U32(static_cast<uint32_t>(s.super.size()));
        out.U32(s.chunkId);
        out.Zeros(12);
        for (const SuperEntry& e : s.super)
        {
            out.U64(e.position);
            out.U32(e.size);
            out.U32(e.duration);
        }
        // Unused slots are written as zeros, so the header keeps its size however many segments
        // the file gets.
        out.Zeros(16 * (kSuperIndexEntries - s.super.size()));
        out.End(indx);
        out.End(strl);
    }

    const size_t odml = out.BeginList(kList, MakeFourCC('o', 'd', 'm', 'l'));
    const size_t dmlh = out.Begin(MakeFourCC('d', 'm', 'l', 'h'));
    out.U32(video != NULL ? static_cast<uint32_t>(video->chunks) : 0);
    out.Zeros(kDmlhSize - 4);
    out.End(dmlh);
    out.End(odml);
    out.End(hdrl);
}

HRESULT CAviFileWriter::WriteHeaderAndFinish(int masterStream)
{
    CChunkBuilder head;
    BuildHeader(head, masterStream);
    // Offset 12 skips 'RIFF', its size and 'AVI ', since the size was already filled in by
    // WriteSegmentEnd.
    const HRESULT hr = m_file.WriteAt(12, head.Data().data(), head.Size());
    if (FAILED(hr))
    {
        // Closing here also tells Finish that no rollback is to be tried: it calls
        // FinishAfterFailure only while the file is open.
        m_file.Close();
        return hr;
    }
    return m_file.Finish();
}

HRESULT CAviFileWriter::CloseFile(int masterStream)
{
    // The last segment ends like any other, which also completes the super index entries that the
    // header needs.
    const HRESULT hr = EndSegment();
    if (FAILED(hr))
    {
        return hr;
    }
    return WriteHeaderAndFinish(masterStream);
}

HRESULT CAviFileWriter::Finish(int masterStream)
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    const HRESULT hr = CloseFile(masterStream);
    if (FAILED(hr) && m_file.IsOpen())
    {
        // The disk filled up while the last chunks went out: the file keeps what fits.
        FinishAfterFailure(masterStream);
    }
    // The first failure is returned even if the shortened file was closed well.
    return hr;
}

// Cuts each stream's list to its first counts[i] entries and takes the dropped chunks out of the
// totals that the header reports. The largest chunk size is not lowered; it still covers the
// chunks that remain.
void CAviFileWriter::KeepChunks(const std::vector<size_t>& counts, size_t legacy)
{
    for (size_t i = 0; i < m_streams.size(); i++)
    {
        Stream& s = m_streams[i];
        for (size_t k = counts[i]; k < s.segment.size(); k++)
        {
            s.chunks--;
            s.bytes -= s.segment[k].size;
            if (m_firstSegment)
            {
                s.firstRiffChunks--;
            }
        }
        s.segment.resize(counts[i]);
    }
    if (m_firstSegment)
    {
        m_legacy.resize(legacy);
    }
}

bool CAviFileWriter::RollBackToFit(uint64_t room)
{
    // The end of a chunk with its header and pad byte, which is where the next one begins.
    const auto chunkEnd = [](const IndexEntry& e) { return e.position + 8 + e.size + (e.size & 1); };
    std::vector<uint64_t> ends;
    for (const Stream& s : m_streams)
    {
        for (const IndexEntry& e : s.segment)
        {
            ends.push_back(chunkEnd(e));
        }
    }
    // Sorting through reverse iterators puts the latest end first, so the first cut that fits
    // loses the least data.
    std::sort(ends.rbegin(), ends.rend());
    // Last of all, the current RIFF chunk without any chunk.
    ends.push_back(m_moviStart + 12);
    for (const uint64_t end : ends)
    {
        std::vector<size_t> counts;
        size_t kept = 0;
        for (const Stream& s : m_streams)
        {
            // Each list is in file order, so the chunks that end at or before the cut form its
            // front part and a binary search finds where it stops.
            const auto last = std::partition_point(s.segment.begin(), s.segment.end(),
                                                   [&](const IndexEntry& e) { return chunkEnd(e) <= end; });
            counts.push_back(static_cast<size_t>(last - s.segment.begin()));
            kept += counts.back();
        }
        if (!m_firstSegment && kept == 0)
        {
            // A later RIFF chunk without data goes: the file ends with the one before.
            if (m_riffStart > room)
            {
                return false;
            }
            KeepChunks(counts, 0);
            m_file.RollBack(m_riffStart);
            return true;
        }
        const auto lastLegacy =
            std::partition_point(m_legacy.begin(), m_legacy.end(), [&](const std::pair<size_t, IndexEntry>& item) {
                return chunkEnd(item.second) <= end;
            });
        // Past the first segment the legacy list is already written and empty, so nothing of it is
        // kept.
        const size_t legacy = m_firstSegment ? static_cast<size_t>(lastLegacy - m_legacy.begin()) : 0;
        // The indexes shrink with each chunk dropped. With a cut at 900000, 2440 closing bytes and
        // room for 902000, the sum of 902440 is too much and the next earlier end is tried.
        if (end + ClosingBytes(counts, legacy) <= room)
        {
            KeepChunks(counts, legacy);
            m_file.RollBack(end);
            return true;
        }
    }
    return false;
}

HRESULT CAviFileWriter::FinishAfterFailure(int masterStream)
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    // A segment end that failed halfway leaves nothing to roll back to, so the file is closed as
    // it stands.
    if (m_broken)
    {
        m_file.Close();
        return E_FAIL;
    }
    if (!RollBackToFit(m_file.Room()))
    {
        m_file.Close();
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    }
    // What is closed now fits in the room the file holds: it takes no more.
    m_file.SetReserve(0);
    // The position falls on the RIFF start only when the last segment was dropped whole. Its list
    // no longer exists then, so ending a segment would write sizes past the end of the file; just
    // the header is left to do.
    const bool riffDropped = !m_firstSegment && m_file.Position() == m_riffStart;
    const HRESULT hr = riffDropped ? WriteHeaderAndFinish(masterStream) : CloseFile(masterStream);
    if (FAILED(hr))
    {
        m_file.Close();
    }
    return hr;
}
