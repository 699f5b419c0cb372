/*
 * Reads a whole ASF file into memory and walks it once, filling a ParsedAsf and noting each broken
 * rule as a fault. The header comes first, because it gives the packet size and the streams that
 * the packets are read against. The packets then yield whole media objects, put together from
 * fragments per stream. The index is checked last, as it is compared with the key frames those
 * objects hold. Many faults only add a message and let the walk go on, so one file can report
 * several.
 */
#include "TestAsfParser.h"

#include <windows.h>

#include <cstring>
#include <fstream>
#include <map>

namespace {

// The identifiers as GUID structures, compared with the bytes in the file (x86 is little-endian,
// as the file's first three fields are).
const GUID kHeader = {0x75B22630, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
const GUID kData = {0x75B22636, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
const GUID kSimpleIndex = {0x33000890, 0xE5B1, 0x11CF, {0x89, 0xF4, 0x00, 0xA0, 0xC9, 0x03, 0x49, 0xCB}};
const GUID kFileProperties = {0x8CABDCA1, 0xA947, 0x11CF, {0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
const GUID kStreamProperties = {0xB7DC0791, 0xA9B7, 0x11CF, {0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
const GUID kHeaderExtension = {0x5FBF03B5, 0xA92E, 0x11CF, {0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
const GUID kAudio = {0xF8699E40, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}};
const GUID kVideo = {0xBC19EFC0, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}};

// Holds references to the ParsedAsf and to its bytes, so the bytes must be loaded before Walk and
// stay unchanged during it.
class Walker
{
public:
    explicit Walker(ParsedAsf& asf) : m_asf(asf), m_b(asf.bytes) {}

    void Walk();

private:
    // Reads a little-endian number of `size` bytes, from the last byte down: bytes 01 02 give
    // 0x02, then 0x0201. A field of size 0 reads as 0, which is how absent optional packet fields
    // come out, and so does a field reaching past the end of the file.
    uint64_t Get(uint64_t at, int size) const
    {
        uint64_t v = 0;
        if (at + size > m_b.size())
        {
            return 0;
        }
        for (int i = size - 1; i >= 0; i--)
        {
            v = (v << 8) | m_b[at + i];
        }
        return v;
    }
    bool Is(uint64_t at, const GUID& id) const { return at + 16 <= m_b.size() && std::memcmp(&m_b[at], &id, 16) == 0; }
    void Fault(const std::string& text) { m_asf.faults.push_back(text); }

    void WalkHeader(uint64_t at, uint64_t size);
    void WalkPackets(uint64_t at);
    void WalkPacket(uint64_t at, uint64_t number);
    void CheckIndex();

    // An object being gathered from its fragments, one per stream; `open` is true from the
    // fragment at offset 0 until all `size` bytes are there.
    struct Partial
    {
        bool open = false;
        uint32_t number = 0;
        uint32_t size = 0;
        ParsedAsfObject object;
    };

    ParsedAsf& m_asf;
    const std::vector<uint8_t>& m_b;
    // Stream number to position in m_asf.streams; the numbers need not be consecutive.
    std::map<uint32_t, size_t> m_streamIndex;
    std::map<uint32_t, Partial> m_partial;
};

// Goes on after a count or size mismatch, but stops when the header or data object is not where it
// must be, since all later offsets depend on them.
void Walker::Walk()
{
    if (!Is(0, kHeader))
    {
        Fault("no header object at the start");
        return;
    }
    const uint64_t headerSize = Get(16, 8);
    WalkHeader(0, headerSize);
    const uint64_t data = headerSize;
    if (!Is(data, kData))
    {
        Fault("no data object after the header");
        return;
    }
    const uint64_t dataSize = Get(data + 16, 8);
    m_asf.dataPacketCount = Get(data + 40, 8);
    if (Get(data + 48, 2) != 0x0101)
    {
        Fault("data object reserved field");
    }
    // The file id sits 24 bytes into both objects. The file properties are taken to be the first
    // object in the header, right after the header's own 30 bytes, so their id is at offset 54.
    if (std::memcmp(&m_b[data + 24], &m_b[30 + 24], 16) != 0)
    {
        Fault("data object and file properties name different files");
    }
    if (m_asf.dataPacketCount != m_asf.packetCount)
    {
        Fault("packet counts of the file properties and the data object differ");
    }
    // The data object has 50 bytes of its own before the packets: 10 packets of 3200 bytes must
    // give a size of 32050.
    if (dataSize != 50 + m_asf.dataPacketCount * m_asf.packetSize)
    {
        Fault("data object size is not its header and its packets");
    }
    WalkPackets(data + 50);
    uint64_t at = data + dataSize;
    while (at + 24 <= m_b.size())
    {
        const uint64_t size = Get(at + 16, 8);
        // An object is at least its 16-byte id and 8-byte size; a smaller size, above all 0, would
        // keep the loop from moving on.
        if (size < 24 || at + size > m_b.size())
        {
            Fault("object after the data with a bad size");
            return;
        }
        if (Is(at, kSimpleIndex))
        {
            m_asf.indexInterval = Get(at + 40, 8);
            const uint64_t entries = Get(at + 52, 4);
            // The index has 56 bytes before its entries, and each entry takes 6: a 4-byte packet
            // number and 2 bytes not read here. Three entries make 74 bytes.
            if (size != 56 + entries * 6)
            {
                Fault("simple index size does not match its entries");
            }
            // The second condition keeps the reading inside the object when the entry count is too
            // large.
            for (uint64_t e = 0; e < entries && at + 56 + e * 6 + 6 <= at + size; e++)
            {
                m_asf.indexPackets.push_back(static_cast<uint32_t>(Get(at + 56 + e * 6, 4)));
            }
        }
        at += size;
    }
    // The loop leaves a tail shorter than 24 bytes unread, which shows here.
    if (at != m_b.size())
    {
        Fault("bytes after the last object");
    }
    if (m_asf.fileSize != m_b.size())
    {
        Fault("file properties file size is not the file's size");
    }
    CheckIndex();
}

// Walks the header's child objects, which start after 30 bytes and must fill the header exactly.
// Objects of other kinds are stepped over by their size.
void Walker::WalkHeader(uint64_t at, uint64_t size)
{
    if (size < 30 || size > m_b.size())
    {
        Fault("header object size");
        return;
    }
    const uint64_t count = Get(at + 24, 4);
    if (Get(at + 28, 1) != 1 || Get(at + 29, 1) != 2)
    {
        Fault("header object reserved bytes");
    }
    uint64_t p = at + 30;
    bool fileProperties = false;
    for (uint64_t i = 0; i < count; i++)
    {
        const uint64_t objectSize = Get(p + 16, 8);
        if (objectSize < 24 || p + objectSize > at + size)
        {
            Fault("header child " + std::to_string(i) + " outside the header");
            return;
        }
        if (Is(p, kFileProperties))
        {
            fileProperties = true;
            m_asf.fileSize = Get(p + 40, 8);
            m_asf.packetCount = Get(p + 56, 8);
            m_asf.playDuration = Get(p + 64, 8);
            m_asf.prerollMs = Get(p + 80, 8);
            m_asf.flags = static_cast<uint32_t>(Get(p + 88, 4));
            m_asf.packetSize = static_cast<uint32_t>(Get(p + 96, 4));
            // The smallest and largest packet size must be equal; WalkPackets relies on a fixed
            // size to find each packet by multiplication.
            if (objectSize != 104 || Get(p + 92, 4) != m_asf.packetSize)
            {
                Fault("file properties size or packet sizes");
            }
        }
        else if (Is(p, kStreamProperties))
        {
            const uint64_t typeSize = Get(p + 64, 4);
            // 78 fixed bytes, then the type data, then the error correction data, whose length is
            // at offset 68.
            if (objectSize != 78 + typeSize + Get(p + 68, 4))
            {
                Fault("stream properties size");
            }
            ParsedAsfStream stream;
            // The stream number is the low seven bits of the flags: 0x8001 means stream 1.
            stream.number = static_cast<uint32_t>(Get(p + 72, 2) & 0x7F);
            stream.video = Is(p + 24, kVideo);
            if (!stream.video && !Is(p + 24, kAudio))
            {
                Fault("stream of an unknown type");
            }
            const uint64_t typeData = p + 78;
            if (stream.video)
            {
                stream.width = static_cast<uint32_t>(Get(typeData, 4));
                stream.height = static_cast<uint32_t>(Get(typeData + 4, 4));
                const uint64_t formatSize = Get(typeData + 9, 2);
                // 11 bytes precede the bitmap header: width, height, one flag byte and the 2-byte
                // format size. A plain 40-byte header makes the type data 51 bytes.
                if (11 + formatSize != typeSize)
                {
                    Fault("video format size");
                }
                stream.format.assign(m_b.begin() + typeData + 11, m_b.begin() + typeData + 11 + formatSize);
            }
            else
            {
                stream.format.assign(m_b.begin() + typeData, m_b.begin() + typeData + typeSize);
                // A wave format has 18 bytes up to and including its extra size field at offset
                // 16, so 10 extra bytes need at least 28.
                if (typeSize < 18 || 18 + Get(typeData + 16, 2) > typeSize)
                {
                    Fault("wave format size");
                }
            }
            if (stream.number == 0 || m_streamIndex.count(stream.number) != 0)
            {
                Fault("stream number 0 or declared twice");
            }
            // With a number declared twice, the later stream gets the payloads.
            m_streamIndex[stream.number] = m_asf.streams.size();
            m_asf.streams.push_back(stream);
        }
        else if (Is(p, kHeaderExtension))
        {
            // True only when the extension's data length at offset 42 agrees with the object's
            // size; 46 bytes come before that data.
            m_asf.hasHeaderExtension = objectSize == 46 + Get(p + 42, 4);
        }
        p += objectSize;
    }
    if (p != at + size)
    {
        Fault("header children do not fill the header");
    }
    if (!fileProperties)
    {
        Fault("no file properties");
    }
}

// Finds packet n at n times the packet size: with 3200 bytes, packet 2 starts 6400 bytes in. A
// packet that WalkPacket gave up on still counts in packetsWalked, and the next one is walked all
// the same.
void Walker::WalkPackets(uint64_t at)
{
    if (m_asf.packetSize == 0)
    {
        return;
    }
    for (uint64_t n = 0; n < m_asf.dataPacketCount; n++)
    {
        const uint64_t p = at + n * m_asf.packetSize;
        if (p + m_asf.packetSize > m_b.size())
        {
            Fault("packet " + std::to_string(n) + " past the file's end");
            return;
        }
        WalkPacket(p, n);
        m_asf.packetsWalked++;
    }
    // After the last packet no stream may still be waiting for the rest of an object.
    for (const auto& partial : m_partial)
    {
        if (partial.second.open)
        {
            Fault("stream " + std::to_string(partial.first) + " ends inside an object");
        }
    }
}

// Decodes one packet: optional error correction data, the flags and length fields, then one or
// more payloads, each of which starts or continues an object of its stream. The first bad payload
// ends the packet, because the position of the next one depends on it.
void Walker::WalkPacket(uint64_t at, uint64_t number)
{
    const std::string where = "packet " + std::to_string(number);
    // Field sizes in bytes for the two-bit codes in the flags; code 3 means 4 bytes, not 3.
    static const int kSizes[4] = {0, 1, 2, 4};
    uint64_t p = at;
    // The top bit announces error correction data, with its length in the low four bits: 0x82
    // skips 1 + 2 bytes.
    if (m_b[p] & 0x80)
    {
        p += 1 + (m_b[p] & 0x0F);
    }
    const uint8_t lengthFlags = m_b[p];
    const uint8_t propertyFlags = m_b[p + 1];
    p += 2;
    // The fields come in the order packet length, sequence, padding, though their codes sit at
    // bits 5, 1 and 3. Flags of 0x11 mean several payloads, no packet length, no sequence and a
    // 2-byte padding length.
    const uint64_t packetLength = Get(p, kSizes[(lengthFlags >> 5) & 3]);
    p += kSizes[(lengthFlags >> 5) & 3];
    p += kSizes[(lengthFlags >> 1) & 3];
    const uint64_t padding = Get(p, kSizes[(lengthFlags >> 3) & 3]);
    p += kSizes[(lengthFlags >> 3) & 3];
    // Steps over the 4-byte send time and the 2-byte duration.
    p += 6;
    // Without an explicit length the packet has the fixed size: 3200 bytes with 100 of padding end
    // the payloads at 3100.
    const uint64_t end = at + (packetLength != 0 ? packetLength : m_asf.packetSize) - padding;
    const bool multiple = (lengthFlags & 1) != 0;
    uint64_t count = 1;
    int lengthSize = 0;
    if (multiple)
    {
        // The low six bits count the payloads and the top two give the size code of their length
        // fields: 0x82 means two payloads with 2-byte lengths.
        count = m_b[p] & 0x3F;
        lengthSize = kSizes[m_b[p] >> 6];
        p++;
    }
    for (uint64_t i = 0; i < count; i++)
    {
        if (p >= end)
        {
            Fault(where + ": payload header past the packet's end");
            return;
        }
        const uint32_t streamNumber = m_b[p] & 0x7F;
        const bool key = (m_b[p] & 0x80) != 0;
        p++;
        // The three field sizes come from the property flags: 0x5D gives a 1-byte object number, a
        // 4-byte offset and a 1-byte replicated data length.
        const uint32_t objectNumber = static_cast<uint32_t>(Get(p, kSizes[(propertyFlags >> 4) & 3]));
        p += kSizes[(propertyFlags >> 4) & 3];
        const uint32_t offset = static_cast<uint32_t>(Get(p, kSizes[(propertyFlags >> 2) & 3]));
        p += kSizes[(propertyFlags >> 2) & 3];
        const uint64_t replicated = Get(p, kSizes[propertyFlags & 3]);
        p += kSizes[propertyFlags & 3];
        // The replicated data must start with the object's size and time, 4 bytes each. Compressed
        // payloads, marked by a length of 1, end here as well.
        if (replicated < 8)
        {
            Fault(where + ": payload without object size and time");
            return;
        }
        const uint32_t objectSize = static_cast<uint32_t>(Get(p, 4));
        const uint32_t timeMs = static_cast<uint32_t>(Get(p + 4, 4));
        p += replicated;
        // A lone payload has no length field and runs up to the padding.
        const uint64_t length = multiple ? Get(p, lengthSize) : end - p;
        p += multiple ? lengthSize : 0;
        if (p + length > end)
        {
            Fault(where + ": payload past the packet's end");
            return;
        }
        if (m_streamIndex.count(streamNumber) == 0)
        {
            Fault(where + ": payload of an undeclared stream");
            return;
        }
        Partial& partial = m_partial[streamNumber];
        // Offset 0 starts a new object. If the last one is unfinished, that is a fault and its
        // bytes are dropped in favour of the new one.
        if (offset == 0)
        {
            if (partial.open)
            {
                Fault(where + ": object started before the last one ended");
            }
            partial = Partial();
            partial.open = true;
            partial.number = objectNumber;
            partial.size = objectSize;
            partial.object.timeMs = timeMs;
            partial.object.key = key;
            partial.object.firstPacket = number;
        }
        else if (!partial.open || partial.number != objectNumber || partial.object.data.size() != offset ||
                 partial.size != objectSize)
        {
            // A later fragment must carry the same object number and size, and its offset must
            // equal the bytes gathered so far: after 3000 bytes of a 5000-byte object, only offset
            // 3000 fits.
            Fault(where + ": fragment out of order");
            return;
        }
        partial.object.data.insert(partial.object.data.end(), m_b.begin() + p, m_b.begin() + p + length);
        p += length;
        if (partial.object.data.size() > partial.size)
        {
            Fault(where + ": object longer than its size");
            return;
        }
        if (partial.object.data.size() == partial.size)
        {
            // Objects are stored in the order they are completed; the reset below makes the next
            // fragment of this stream start at offset 0.
            m_asf.streams[m_streamIndex[streamNumber]].objects.push_back(partial.object);
            partial = Partial();
        }
    }
    if (p != end)
    {
        Fault(where + ": payloads and padding do not fill the packet");
    }
}

// Checks the index against the first video stream. A file without index entries passes, since an
// index is not required here.
void Walker::CheckIndex()
{
    const ParsedAsfStream* video = nullptr;
    for (const ParsedAsfStream& stream : m_asf.streams)
    {
        if (stream.video && video == nullptr)
        {
            video = &stream;
        }
    }
    if (m_asf.indexPackets.empty())
    {
        return;
    }
    if (video == nullptr || m_asf.indexInterval == 0)
    {
        Fault("index without a video stream or interval");
        return;
    }
    for (size_t e = 0; e < m_asf.indexPackets.size(); e++)
    {
        // The interval is in 100 ns units: with 10000000, entry 2 stands for 2000 ms.
        const uint64_t timeMs = e * m_asf.indexInterval / 10000;
        uint64_t expected = UINT64_MAX;
        for (const ParsedAsfObject& object : video->objects)
        {
            // The last key frame at or before the entry's time wins, and the first key frame
            // stands in when none is that early. With key frames at 0, 1500 and 3000 ms, an entry
            // for 2000 ms expects the packet where the one at 1500 starts.
            if (object.key && (object.timeMs <= timeMs || expected == UINT64_MAX))
            {
                expected = object.firstPacket;
            }
        }
        if (m_asf.indexPackets[e] != expected)
        {
            Fault("index entry " + std::to_string(e) + " does not name the latest key frame's packet");
        }
    }
}

} // namespace

// Returns false only when the file cannot be opened or read. A malformed file still gives true, so
// callers must look at asf.faults; earlier contents of asf are cleared.
bool ParseAsfFile(const std::wstring& path, ParsedAsf& asf)
{
    asf = ParsedAsf();
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) != FALSE;
    if (ok)
    {
        asf.bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // An empty file skips the read and is then reported by Walk as having no header object.
        ok =
            asf.bytes.empty() || (ReadFile(file, asf.bytes.data(), static_cast<DWORD>(asf.bytes.size()), &read, NULL) &&
                                  read == asf.bytes.size());
    }
    CloseHandle(file);
    if (!ok)
    {
        return false;
    }
    Walker(asf).Walk();
    return true;
}
