/*
 * Loads an AVI file into memory and walks its RIFF chunks, lists and leaf chunks into a ParsedAvi,
 * collecting faults as text. Each chunk in a movi list is noted under its stream as it is found.
 * The older idx1 index and the OpenDML indexes fill lists of their own, so a caller can compare
 * what the indexes say with what is there. The OpenDML chunk indexes are read after the walk,
 * through the file offsets that the headers gave.
 */
#include "TestAviParser.h"

#include <windows.h>

#include <cstring>
#include <fstream>

// Puts the first character in the lowest byte, as a little-endian read of the file does: "RIFF"
// becomes 0x46464952. The unsigned casts keep characters above 0x7F from spreading their sign into
// the other bytes.
uint32_t Fourcc(const char* s)
{
    return static_cast<uint8_t>(s[0]) | (static_cast<uint8_t>(s[1]) << 8) | (static_cast<uint8_t>(s[2]) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

namespace {

// Holds references to the ParsedAvi and its bytes, so the bytes must be loaded before ParseFile
// runs.
class Reader
{
public:
    explicit Reader(ParsedAvi& avi) : m_avi(avi), m_b(avi.bytes) {}

    // Reads past the end give 0 and no fault. The copy through memcpy allows any alignment, which
    // chunk fields do not promise.
    uint32_t U32(uint64_t at) const
    {
        if (at + 4 > m_b.size())
        {
            return 0;
        }
        uint32_t v;
        std::memcpy(&v, &m_b[at], 4);
        return v;
    }
    uint16_t U16(uint64_t at) const
    {
        if (at + 2 > m_b.size())
        {
            return 0;
        }
        uint16_t v;
        std::memcpy(&v, &m_b[at], 2);
        return v;
    }
    uint64_t U64(uint64_t at) const { return U32(at) | (static_cast<uint64_t>(U32(at + 4)) << 32); }

    void Fault(const std::string& s) { m_avi.faults.push_back(s); }

    void ParseFile()
    {
        uint64_t at = 0;
        while (at + 12 <= m_b.size())
        {
            if (U32(at) != Fourcc("RIFF"))
            {
                Fault("not a RIFF chunk at " + std::to_string(at));
                return;
            }
            const uint32_t size = U32(at + 4);
            const uint32_t type = U32(at + 8);
            m_avi.riffTypes.push_back(type);
            m_avi.riffSizes.push_back(size);
            if (at + 8 + size > m_b.size())
            {
                Fault("RIFF chunk runs past the end");
                return;
            }
            // Set before the list is parsed, because ParseMovi uses it to tell the first RIFF
            // chunk's data from that of the later AVIX ones.
            m_first = m_avi.riffTypes.size() == 1;
            if (m_first ? type != Fourcc("AVI ") : type != Fourcc("AVIX"))
            {
                Fault("unexpected RIFF type");
            }
            ParseList(at + 12, at + 8 + size);
            // Chunks are padded to an even length that their size leaves out: a size of 5 takes 8
            // + 5 + 1 = 14 bytes.
            at += 8 + size + (size & 1);
        }
        if (at != m_b.size())
        {
            Fault("bytes after the last RIFF chunk");
        }
        // Only now are all streams and their super index entries known; the entries hold absolute
        // file offsets, so they may point into any RIFF chunk.
        for (ParsedStream& s : m_avi.streams)
        {
            for (const ParsedStream::Super& e : s.super)
            {
                ParseStdIndex(s, e.offset, e.size);
            }
        }
    }

private:
    // Walks the chunks between two offsets and calls itself for nested lists, starting 4 bytes in
    // to pass the list type. A chunk larger than its list ends the walk of that list, as the next
    // position would be meaningless.
    void ParseList(uint64_t at, uint64_t end)
    {
        while (at + 8 <= end)
        {
            const uint32_t id = U32(at);
            const uint32_t size = U32(at + 4);
            const uint64_t data = at + 8;
            if (data + size > end)
            {
                Fault("chunk runs past its list");
                return;
            }
            if (id == Fourcc("LIST"))
            {
                const uint32_t type = U32(data);
                if (type == Fourcc("movi"))
                {
                    // Remembers where the 'movi' type itself stands, the point idx1 offsets count
                    // from.
                    m_moviData = data;
                    ParseMovi(data + 4, data + size);
                }
                else if (type == Fourcc("strl"))
                {
                    // The stream is added before its list is parsed, so that Leaf finds it as the
                    // last one when strh, strf and indx arrive.
                    m_avi.streams.emplace_back();
                    ParseList(data + 4, data + size);
                }
                else
                {
                    if (type == Fourcc("odml"))
                    {
                        m_avi.hasOdml = true;
                    }
                    ParseList(data + 4, data + size);
                }
            }
            else
            {
                Leaf(id, data, size);
            }
            at = data + size + (size & 1);
        }
    }

    // Takes the fields out of the chunks it knows and ignores the others. Stream chunks count for
    // the latest stream and are skipped while there is none.
    void Leaf(uint32_t id, uint64_t data, uint32_t size)
    {
        if (id == Fourcc("avih"))
        {
            m_avi.microSecPerFrame = U32(data);
            m_avi.flags = U32(data + 12);
            m_avi.totalFrames = U32(data + 16);
            m_avi.streamCount = U32(data + 24);
            m_avi.width = U32(data + 32);
            m_avi.height = U32(data + 36);
        }
        else if (id == Fourcc("strh") && !m_avi.streams.empty())
        {
            ParsedStream& s = m_avi.streams.back();
            s.type = U32(data);
            s.handler = U32(data + 4);
            s.scale = U32(data + 20);
            s.rate = U32(data + 24);
            s.length = U32(data + 32);
            s.sampleSize = U32(data + 44);
        }
        else if (id == Fourcc("strf") && !m_avi.streams.empty())
        {
            m_avi.streams.back().format.assign(m_b.begin() + data, m_b.begin() + data + size);
        }
        else if (id == Fourcc("indx") && !m_avi.streams.empty())
        {
            ParsedStream& s = m_avi.streams.back();
            // A super index has 4 longs per entry, that is 16 bytes, and type 0 in its fourth
            // byte.
            if (U16(data) != 4 || m_b[data + 3] != 0)
            {
                Fault("indx is not an index of indexes");
            }
            const uint32_t used = U32(data + 4);
            s.indexChunkId = U32(data + 8);
            // 24 bytes precede the entries, so 2 entries need 56. A larger chunk is accepted, as
            // room may be reserved for more entries. The 16ull keeps a huge count from wrapping in
            // 32 bits.
            if (24 + 16ull * used > size)
            {
                Fault("indx entries overflow the chunk");
                return;
            }
            for (uint32_t i = 0; i < used; i++)
            {
                const uint64_t e = data + 24 + 16ull * i;
                // An entry is the 8-byte file offset of an ix chunk, its size and its duration.
                s.super.push_back({U64(e), U32(e + 8), U32(e + 12)});
            }
        }
        else if (id == Fourcc("dmlh"))
        {
            m_avi.odmlTotalFrames = U32(data);
        }
        else if (id == Fourcc("idx1"))
        {
            // Offsets count from the 'movi' list type of the first RIFF chunk; some writers
            // count from the start of the file, which puts the first chunk past that list type.
            const uint64_t base = size >= 16 && U32(data + 8) > m_firstMovi ? 0 : m_firstMovi;
            for (uint64_t e = data; e + 16 <= data + size; e += 16)
            {
                // The 8 added steps over the chunk header, so the offset names the data, as in the
                // walked chunks: with 'movi' at 2000 and an entry offset of 4, the data is at
                // 2012. Bit 0x10 marks a key frame.
                m_avi.legacy.push_back({U32(e), base + U32(e + 8) + 8, U32(e + 12), (U32(e + 4) & 0x10) != 0});
            }
        }
    }

    // Walks the data chunks of a movi list without descending into nested lists, and files each
    // under the stream its id names.
    void ParseMovi(uint64_t at, uint64_t end)
    {
        if (m_first)
        {
            m_firstMovi = m_moviData;
        }
        while (at + 8 <= end)
        {
            const uint32_t id = U32(at);
            const uint32_t size = U32(at + 4);
            if (at + 8 + size > end)
            {
                Fault("movi chunk runs past its list");
                return;
            }
            // Only the first two characters are compared, so ix00, ix01 and so on are all passed
            // over as indexes.
            const bool index = (id & 0xFFFF) == (Fourcc("ix00") & 0xFFFF);
            if (!index && id != Fourcc("JUNK"))
            {
                // The first two characters of the id are the stream number in decimal: "01wb"
                // gives 0 * 10 + 1 = 1.
                const unsigned stream = ((id & 0xFF) - '0') * 10 + (((id >> 8) & 0xFF) - '0');
                if (stream >= m_avi.streams.size())
                {
                    Fault("chunk of an unknown stream");
                }
                else
                {
                    // The chunk header does not tell key frames, so the last member stays false
                    // here; only the index lists carry it.
                    const ParsedChunkRef ref = {id, at + 8, size, false};
                    m_avi.streams[stream].walked.push_back(ref);
                    if (m_first)
                    {
                        // This list keeps the file order across all streams, which the lists per
                        // stream lose.
                        m_avi.firstRiffChunks.push_back(ref);
                    }
                }
            }
            at += 8 + size + (size & 1);
        }
    }

    // Reads one ix chunk named by a super index entry. The entry's size includes the 8-byte chunk
    // header, hence the 8 added to the chunk's own size.
    void ParseStdIndex(ParsedStream& s, uint64_t at, uint32_t size)
    {
        if ((U32(at) & 0xFFFF) != (Fourcc("ix00") & 0xFFFF) || U32(at + 4) + 8 != size)
        {
            Fault("super index entry does not point at an ix chunk of its size");
            return;
        }
        const uint64_t data = at + 8;
        // A chunk index has 2 longs per entry, that is 8 bytes, and type 1 in its fourth byte.
        if (U16(data) != 2 || m_b[data + 3] != 1)
        {
            Fault("ix chunk is not an index of chunks");
            return;
        }
        const uint32_t used = U32(data + 4);
        const uint32_t chunkId = U32(data + 8);
        const uint64_t base = U64(data + 12);
        for (uint32_t i = 0; i < used; i++)
        {
            const uint64_t e = data + 24 + 8ull * i;
            const uint32_t sizeField = U32(e + 4);
            // Offsets count from the 64-bit base and lead to the data. The top bit of the size
            // marks a frame that is not a key frame: 0x80000100 is 256 bytes and no key frame.
            s.indexed.push_back({chunkId, base + U32(e), sizeField & 0x7FFFFFFFu, (sizeField & 0x80000000u) == 0});
        }
    }

    ParsedAvi& m_avi;
    const std::vector<uint8_t>& m_b;
    bool m_first = true;
    uint64_t m_moviData = 0;
    uint64_t m_firstMovi = 0;
};

} // namespace

// Returns false only when the file cannot be opened or fully read; structural faults still give
// true and are left in avi.faults. Results are added to the lists in avi, so pass a fresh one for
// each file.
bool ParseAviFile(const std::wstring& path, ParsedAvi& avi)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    avi.bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    const BOOL ok = ReadFile(file, avi.bytes.data(), static_cast<DWORD>(avi.bytes.size()), &read, NULL);
    CloseHandle(file);
    if (!ok || read != avi.bytes.size())
    {
        return false;
    }
    Reader(avi).ParseFile();
    return true;
}
