/*
 * Parses the file front to back in an order the steps depend on: ReadHeader sets the packet size,
 * the preroll and the streams, the packet loop uses them to gather samples, and ReadIndex checks
 * its entries against the number of packets read. ReadPacket takes one packet apart and hands its
 * payloads to TakePayload, which joins them through one Pending entry per stream. m_pending runs
 * parallel to m_streams, so the two must grow together and streams may only be removed once the
 * last packet is in. KeySampleBefore then works on the finished tables alone.
 */
#include "CAsfReader.h"

#include <algorithm>

#include "AsfGuid.h"
#include "AsfLayout.h"
#include "RiffFields.h"

namespace {

// Headers larger than this are damage: the toolkit's own hold a few hundred bytes.
constexpr uint64_t kMaxHeaderSize = 16u << 20;
// Keeps the preroll within 32 bits, so its product with kAsfTicksPerMs cannot overflow 64 bits.
constexpr uint64_t kMaxPrerollMs = 0xFFFFFFFFu;
constexpr int kMaxObjectsAfterData = 16;
// Packets are read this many bytes at a time (at least one packet): a long recording opens in a
// few hundred calls instead of one call per packet.
constexpr uint64_t kPacketReadBytes = 1u << 20;

// Reads fields of one packet; a read past `end` leaves the cursor failed and answers 0.
struct PacketCursor
{
    const uint8_t* data;
    // Stays at or below `end`, which Has needs for its subtraction not to wrap; code that lowers
    // `end` must check it against `at` first.
    uint32_t at;
    uint32_t end;
    bool ok;

    bool Has(uint32_t count) const { return ok && count <= end - at; }
    void Skip(uint32_t count)
    {
        if (!Has(count))
        {
            ok = false;
            return;
        }
        at += count;
    }
    uint32_t Field(uint32_t size)
    {
        if (!Has(size))
        {
            ok = false;
            return 0;
        }
        const uint8_t* p = data + at;
        at += size;
        switch (size)
        {
        case 1:
            return p[0];
        case 2:
            return LeU16(p);
        default:
            return LeU32(p);
        }
    }
    // A field whose size is given by a two-bit code: none, byte, word, dword.
    uint32_t Coded(uint32_t code)
    {
        // Only the low two bits count, so callers pass the flags shifted but unmasked; code 3
        // means four bytes, and code 0 answers 0 without failing the cursor.
        static const uint32_t kSizes[4] = {0, 1, 2, 4};
        const uint32_t size = kSizes[code & 3];
        return size == 0 ? 0 : Field(size);
    }
};

} // namespace

AsfReadStatus CAsfReader::Read(CAviByteSource& source)
{
    *this = CAsfReader();
    // ReadFile fills the members as it goes, so a failure midway leaves half-built tables that the
    // reset below throws away.
    const AsfReadStatus status = ReadFile(source);
    if (status != AsfReadStatus::Ok)
    {
        *this = CAsfReader();
    }
    return status;
}

AsfReadStatus CAsfReader::ReadFile(CAviByteSource& source)
{
    const uint64_t size = source.Size();
    uint8_t head[kAsfHeaderObjectSize];
    if (size < sizeof(head) || !source.Read(0, head, sizeof(head)) || ReadAsfGuid(head) != kAsfHeaderObject)
    {
        return AsfReadStatus::NotAsf;
    }
    const uint64_t headerSize = LeU64(head + 16);
    if (headerSize < kAsfHeaderObjectSize || headerSize > size || headerSize > kMaxHeaderSize)
    {
        return AsfReadStatus::Damaged;
    }
    const AsfReadStatus header = ReadHeader(source, headerSize);
    if (header != AsfReadStatus::Ok)
    {
        return header;
    }

    uint8_t data[kAsfDataObjectHeaderSize];
    if (size - headerSize < sizeof(data))
    {
        return AsfReadStatus::NothingReadable;
    }
    if (!source.Read(headerSize, data, sizeof(data)) || ReadAsfGuid(data) != kAsfDataObject)
    {
        return AsfReadStatus::Damaged;
    }
    const uint64_t dataStart = headerSize + kAsfDataObjectHeaderSize;
    // Rounds down, so a tail shorter than a packet is dropped: 10,000 bytes of 3,200-byte packets
    // give 3. ReadHeader has already refused a packet size of 0.
    const uint64_t available = (size - dataStart) / m_packetSize;
    uint64_t packets = available;
    uint64_t dataEnd = 0;
    if (m_finished)
    {
        const uint64_t dataSize = LeU64(data + 16);
        const uint64_t declared = LeU64(data + 40);
        // Dividing the data size instead of multiplying the declared count keeps a huge count from
        // overflowing.
        if (declared != m_declaredPackets || dataSize < kAsfDataObjectHeaderSize ||
            declared > (dataSize - kAsfDataObjectHeaderSize) / m_packetSize)
        {
            return AsfReadStatus::Damaged;
        }
        packets = std::min(declared, available);
        if (dataSize <= size - headerSize)
        {
            dataEnd = headerSize + dataSize;
        }
    }

    const uint64_t batch = std::max<uint64_t>(1, kPacketReadBytes / m_packetSize);
    std::vector<uint8_t> packetBytes;
    bool stopped = false;
    for (uint64_t first = 0; first < packets && !stopped; first += batch)
    {
        const uint64_t count = std::min(batch, packets - first);
        const uint64_t start = dataStart + first * m_packetSize;
        packetBytes.resize(static_cast<size_t>(count * m_packetSize));
        // A batch that cannot be read whole is read packet by packet, so that every packet
        // before an unreadable one still counts.
        const bool whole = source.Read(start, packetBytes.data(), packetBytes.size());
        for (uint64_t k = 0; k < count; k++)
        {
            const uint64_t n = first + k;
            const uint64_t position = start + k * m_packetSize;
            uint8_t* packet = packetBytes.data() + k * m_packetSize;
            if ((!whole && !source.Read(position, packet, m_packetSize)) || !ReadPacket(packet, position, n))
            {
                // A finished file promised this packet, so a bad one fails the whole read; in an
                // unfinished file it is taken as the end of what was written.
                if (m_finished)
                {
                    return AsfReadStatus::Damaged;
                }
                stopped = true;
                break;
            }
            m_packetCount = n + 1;
        }
    }

    if (dataEnd != 0 && dataEnd <= size - kAsfObjectHeaderSize)
    {
        ReadIndex(source, dataEnd);
    }
    uint64_t latest = 0;
    for (const AsfStream& stream : m_streams)
    {
        for (const AsfSample& sample : stream.samples)
        {
            latest = std::max(latest, sample.time);
        }
    }
    if (!m_finished)
    {
        m_duration = latest;
    }
    // Waits until the packets are read, because removal shifts the indices that m_pending shares.
    // Every stream left has a sample, as KeySampleBefore requires.
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [](const AsfStream& stream) { return stream.samples.empty(); }),
                    m_streams.end());
    m_pending.clear();
    return m_streams.empty() ? AsfReadStatus::NothingReadable : AsfReadStatus::Ok;
}

AsfReadStatus CAsfReader::ReadHeader(CAviByteSource& source, uint64_t size)
{
    std::vector<uint8_t> header(static_cast<size_t>(size));
    if (!source.Read(0, header.data(), header.size()))
    {
        return AsfReadStatus::Damaged;
    }
    // Not checked up front: every object takes at least kAsfObjectHeaderSize bytes, so too large a
    // count runs out of header and fails below.
    const uint32_t count = LeU32(header.data() + 24);
    uint64_t position = kAsfHeaderObjectSize;
    for (uint32_t i = 0; i < count; i++)
    {
        if (size - position < kAsfObjectHeaderSize)
        {
            return AsfReadStatus::Damaged;
        }
        const uint8_t* object = header.data() + position;
        const uint64_t objectSize = LeU64(object + 16);
        if (objectSize < kAsfObjectHeaderSize || objectSize > size - position)
        {
            return AsfReadStatus::Damaged;
        }
        const AsfGuid id = ReadAsfGuid(object);
        if (id == kAsfFilePropertiesObject)
        {
            if (m_sawFileProperties || objectSize < kAsfFilePropertiesSize)
            {
                return AsfReadStatus::Damaged;
            }
            m_sawFileProperties = true;
            const uint64_t packets = LeU64(object + 56);
            const uint64_t playDuration = LeU64(object + 64);
            m_prerollMs = LeU64(object + 80);
            const uint32_t flags = LeU32(object + 88);
            const uint32_t minPacket = LeU32(object + 92);
            m_packetSize = LeU32(object + 96);
            // Packets are located by multiplying their number by one size, so the minimum and the
            // maximum must agree.
            if (minPacket != m_packetSize || m_packetSize < kAsfObjectHeaderSize || m_packetSize > kMaxPacketSize ||
                m_prerollMs > kMaxPrerollMs)
            {
                return AsfReadStatus::Damaged;
            }
            // A count of 0 is treated like the broadcast flag: the file is read as one still being
            // written.
            m_finished = (flags & kAsfFileBroadcast) == 0 && packets != 0;
            m_declaredPackets = packets;
            const uint64_t preroll = m_prerollMs * kAsfTicksPerMs;
            // The play duration includes the preroll: 50,000,000 ticks with 3,000 ms of preroll
            // leave 20,000,000, two seconds. A duration shorter than the preroll becomes 0 instead
            // of wrapping.
            m_duration = playDuration > preroll ? playDuration - preroll : 0;
        }
        else if (id == kAsfStreamPropertiesObject && !ReadStreamProperties(object, objectSize))
        {
            return AsfReadStatus::Damaged;
        }
        position += objectSize;
    }
    if (!m_sawFileProperties)
    {
        return AsfReadStatus::Damaged;
    }
    return m_streams.empty() ? AsfReadStatus::NothingReadable : AsfReadStatus::Ok;
}

bool CAsfReader::ReadStreamProperties(const uint8_t* p, uint64_t size)
{
    if (size < kAsfStreamPropertiesFixedSize)
    {
        return false;
    }
    const uint32_t typeDataSize = LeU32(p + 64);
    const uint32_t correctionSize = LeU32(p + 68);
    const uint16_t flags = LeU16(p + 72);
    // Summed in 64 bits, since two 32-bit sizes can wrap to a small total that would pass.
    if (static_cast<uint64_t>(typeDataSize) + correctionSize > size - kAsfStreamPropertiesFixedSize)
    {
        return false;
    }
    const uint8_t number = static_cast<uint8_t>(flags & kAsfStreamNumberMask);
    if (number == 0 || StreamByNumber(number) != nullptr)
    {
        return false;
    }
    const AsfGuid type = ReadAsfGuid(p + 24);
    const uint8_t* typeData = p + kAsfStreamPropertiesFixedSize;
    AsfStream stream;
    stream.number = number;
    if (type == kAsfVideoMedia)
    {
        if (typeDataSize < kAsfVideoInfoSize)
        {
            return false;
        }
        const uint32_t formatSize = LeU16(typeData + 9);
        if (formatSize < kAsfBitmapHeaderSize || formatSize > typeDataSize - kAsfVideoInfoSize)
        {
            return false;
        }
        stream.kind = AsfStreamKind::Video;
        stream.format.assign(typeData + kAsfVideoInfoSize, typeData + kAsfVideoInfoSize + formatSize);
    }
    else if (type == kAsfAudioMedia)
    {
        if (typeDataSize < kAsfWaveFormatSize)
        {
            return false;
        }
        // The whole type-specific block is the stream's format: a codec's block may run past
        // what its cbSize claims (the speech codec's 124 bytes claim 104 extra bytes of 106).
        if (kAsfWaveFormatSize + static_cast<uint32_t>(LeU16(typeData + 16)) > typeDataSize)
        {
            return false;
        }
        stream.kind = AsfStreamKind::Audio;
        stream.format.assign(typeData, typeData + typeDataSize);
    }
    else
    {
        // A stream of another kind: declared, its payloads passed over.
        m_ignored.push_back(number);
        return true;
    }
    m_streams.push_back(std::move(stream));
    m_pending.emplace_back();
    return true;
}

// Works in two passes: all payload headers are parsed and checked first, then the payloads are
// taken. A layout error in the last payload therefore leaves the pending objects and samples as
// they were.
bool CAsfReader::ReadPacket(const uint8_t* packet, uint64_t position, uint64_t number)
{
    PacketCursor c = {packet, 0, m_packetSize, true};
    uint32_t lengthFlags = c.Field(1);
    if (lengthFlags & kAsfErrorCorrectionPresent)
    {
        if (lengthFlags & (kAsfErrorCorrectionTypeMask | kAsfErrorCorrectionOpaque))
        {
            return false;
        }
        // The low bits give the length of the error correction data, and the real length flags
        // follow it. Packets from CAsfPacketWriter carry two such bytes.
        c.Skip(lengthFlags & kAsfErrorCorrectionLengthMask);
        lengthFlags = c.Field(1);
    }
    const uint32_t propertyFlags = c.Field(1);
    const uint32_t packetLength = c.Coded(lengthFlags >> kAsfPacketLengthShift);
    // The sequence value is not used but must be read to bring the cursor to the padding length.
    c.Coded(lengthFlags >> kAsfSequenceShift);
    const uint32_t padding = c.Coded(lengthFlags >> kAsfPaddingShift);
    c.Skip(6);
    // One check covers the reads above, because a failed cursor stays failed and answers 0. Stream
    // numbers must be coded as one byte, which the payload loop takes for granted.
    if (!c.ok || (lengthFlags & kAsfErrorCorrectionPresent) || ((propertyFlags >> kAsfStreamNumberShift) & 3) != 1)
    {
        return false;
    }
    if (packetLength != 0)
    {
        if (packetLength > c.end || packetLength < c.at)
        {
            return false;
        }
        c.end = packetLength;
    }
    if (padding > c.end - c.at)
    {
        return false;
    }
    // From here `end` is where payload data stops: in a 3,200-byte packet with 1,200 bytes of
    // padding it becomes 2,000.
    c.end -= padding;

    const bool multiple = (lengthFlags & kAsfMultiplePayloads) != 0;
    uint32_t count = 1;
    uint32_t lengthCode = 0;
    if (multiple)
    {
        const uint32_t payloadFlags = c.Field(1);
        count = payloadFlags & kAsfPayloadCountMask;
        lengthCode = (payloadFlags >> kAsfPayloadLengthShift) & 3;
        if (!c.ok || count == 0 || lengthCode == 0)
        {
            return false;
        }
    }
    std::vector<Payload> payloads;
    for (uint32_t i = 0; i < count; i++)
    {
        Payload payload = {};
        const uint32_t streamByte = c.Field(1);
        payload.stream = static_cast<uint8_t>(streamByte & kAsfStreamNumberMask);
        payload.key = (streamByte & kAsfKeyFrame) != 0;
        payload.objectNumber = c.Coded(propertyFlags >> kAsfObjectNumberShift);
        payload.offset = c.Coded(propertyFlags >> kAsfOffsetShift);
        const uint32_t replicated = c.Coded(propertyFlags >> kAsfReplicatedShift);
        if (!c.ok || replicated < kAsfReplicatedSize)
        {
            // Compressed payloads (length 1) are not written by anything the toolkit reads.
            return false;
        }
        payload.objectSize = c.Field(4);
        payload.timeMs = c.Field(4);
        c.Skip(replicated - kAsfReplicatedSize);
        // A single payload carries no length field and takes whatever is left before the padding.
        payload.size = multiple ? c.Coded(lengthCode) : (c.ok ? c.end - c.at : 0);
        payload.position = position + c.at;
        c.Skip(payload.size);
        // Payloads of ignored streams are still parsed, because the next payload starts where this
        // one ends.
        const bool declared = StreamByNumber(payload.stream) != nullptr ||
                              std::find(m_ignored.begin(), m_ignored.end(), payload.stream) != m_ignored.end();
        if (!c.ok || !declared || payload.objectSize == 0 || payload.objectSize > kMaxObjectSize)
        {
            return false;
        }
        payloads.push_back(payload);
    }
    for (const Payload& payload : payloads)
    {
        if (StreamByNumber(payload.stream) != nullptr && !TakePayload(payload, number))
        {
            return false;
        }
    }
    return true;
}

// Takes fragments strictly in order. For a 1,000-byte object, 600 bytes at offset 0 open it and
// set collected to 600; the next payload must have offset 600, the same object number and the same
// total, and its 400 bytes complete the object. The sample then moves to its stream.
bool CAsfReader::TakePayload(const Payload& payload, uint64_t number)
{
    const size_t index = static_cast<size_t>(StreamByNumber(payload.stream) - m_streams.data());
    Pending& pending = m_pending[index];
    // Offset 0 opens an object only when none is open; otherwise it must pass the order check
    // below, which fails as soon as a byte has been collected.
    if (payload.offset == 0 && !pending.active)
    {
        pending.active = true;
        // Only the low byte is kept and compared, whatever width the packet codes the number in.
        pending.objectNumber = static_cast<uint8_t>(payload.objectNumber);
        pending.collected = 0;
        pending.sample = AsfSample();
        const uint64_t timeMs = payload.timeMs > m_prerollMs ? payload.timeMs - m_prerollMs : 0;
        pending.sample.time = timeMs * kAsfTicksPerMs;
        pending.sample.size = payload.objectSize;
        pending.sample.key = payload.key;
        pending.sample.firstPacket = number;
    }
    else if (!pending.active || pending.objectNumber != static_cast<uint8_t>(payload.objectNumber) ||
             pending.collected != payload.offset || pending.sample.size != payload.objectSize)
    {
        return false;
    }
    if (payload.size > pending.sample.size - pending.collected)
    {
        return false;
    }
    pending.sample.fragments.push_back({payload.position, payload.size});
    pending.collected += payload.size;
    if (pending.collected == pending.sample.size)
    {
        m_streams[index].samples.push_back(std::move(pending.sample));
        pending.active = false;
    }
    return true;
}

// The index is only a shortcut, so a failure here returns quietly and leaves m_indexPackets empty;
// KeySampleBefore then searches from the first sample. The members are set after every entry has
// passed, never in part.
void CAsfReader::ReadIndex(CAviByteSource& source, uint64_t position)
{
    const uint64_t size = source.Size();
    for (int i = 0; i < kMaxObjectsAfterData && size - position >= kAsfObjectHeaderSize; i++)
    {
        uint8_t head[kAsfSimpleIndexFixedSize];
        if (!source.Read(position, head, kAsfObjectHeaderSize))
        {
            return;
        }
        const uint64_t objectSize = LeU64(head + 16);
        if (objectSize < kAsfObjectHeaderSize || objectSize > size - position)
        {
            return;
        }
        if (ReadAsfGuid(head) == kAsfSimpleIndexObject)
        {
            if (objectSize < kAsfSimpleIndexFixedSize || !source.Read(position, head, sizeof(head)))
            {
                return;
            }
            const uint64_t interval = LeU64(head + 40);
            const uint32_t entries = LeU32(head + 52);
            // KeySampleBefore divides by the interval and clamps to the last entry, so a zero
            // interval or an empty table cannot be used.
            if (interval == 0 || entries == 0 ||
                entries > (objectSize - kAsfSimpleIndexFixedSize) / kAsfSimpleIndexEntrySize)
            {
                return;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(entries) * kAsfSimpleIndexEntrySize);
            if (!source.Read(position + kAsfSimpleIndexFixedSize, bytes.data(), bytes.size()))
            {
                return;
            }
            std::vector<uint32_t> packets(entries);
            for (uint32_t e = 0; e < entries; e++)
            {
                packets[e] = LeU32(bytes.data() + e * kAsfSimpleIndexEntrySize);
                if (packets[e] >= m_packetCount)
                {
                    return;
                }
            }
            m_indexInterval = interval;
            m_indexPackets = std::move(packets);
            return;
        }
        position += objectSize;
    }
}

// The pointer lasts only until m_streams next changes. Null tells ReadStreamProperties that no
// kept stream has the number, and ReadPacket that a payload is not to be taken.
AsfStream* CAsfReader::StreamByNumber(uint8_t number)
{
    for (AsfStream& stream : m_streams)
    {
        if (stream.number == number)
        {
            return &stream;
        }
    }
    return nullptr;
}

// Scans forward from the starting point for the last key sample not later than `time`, and only if
// that finds none walks back from it. The sample count stands for nothing found.
size_t CAsfReader::KeySampleBefore(size_t stream, uint64_t time) const
{
    const std::vector<AsfSample>& samples = m_streams[stream].samples;
    size_t start = 0;
    if (!m_indexPackets.empty())
    {
        // With an interval of 10,000,000 a time of 25,000,000 uses entry 2; times past the table
        // use its last entry.
        const uint64_t entry = std::min<uint64_t>(time / m_indexInterval, m_indexPackets.size() - 1);
        const uint64_t packet = m_indexPackets[static_cast<size_t>(entry)];
        // The first sample starting in or after the indexed packet.
        size_t low = 0;
        size_t high = samples.size();
        // Halving works because firstPacket never falls within a stream: TakePayload opens one
        // object at a time per stream, and packets come in order. An indexed packet past the last
        // sample's gives a start equal to the sample count.
        while (low < high)
        {
            const size_t middle = low + (high - low) / 2;
            if (samples[middle].firstPacket < packet)
            {
                low = middle + 1;
            }
            else
            {
                high = middle;
            }
        }
        start = low;
    }
    size_t best = samples.size();
    for (size_t i = start; i < samples.size() && samples[i].time <= time; i++)
    {
        if (samples[i].key)
        {
            best = i;
        }
    }
    // Covers an index entry that lands past the wanted key sample. The condition tests `i` before
    // decrementing it, so the walk visits start - 1 down to 0 and does nothing when start is 0.
    for (size_t i = start; best == samples.size() && i-- > 0;)
    {
        if (samples[i].key && samples[i].time <= time)
        {
            best = i;
        }
    }
    return best == samples.size() ? 0 : best;
}
