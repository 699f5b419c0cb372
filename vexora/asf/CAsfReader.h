// The toolkit's own ASF reader: the header object (file properties, stream properties; other
// objects are passed over), the data object's fixed-size packets with their payloads gathered
// into whole media objects per stream, and the simple index after the data object.
//
// Every size, count and offset read from the file is checked against the object or packet that
// holds it before it is used. A finished file (its packet count written) must parse completely:
// a packet with a payload past its end, an undeclared stream number or a fragment out of order
// fails the read. A file still being written (broadcast flag, no counts) or cut short is read
// up to its last complete packet, and a media object missing a fragment there is left out.
// Platform-neutral, so the fuzz target and the host tests run it natively.
#pragma once

#include <cstdint>
#include <vector>

#include "AsfStream.h"
#include "CAviByteSource.h"

enum class AsfReadStatus
{
    Ok,
    // Not an ASF file: no header object at its start.
    NotAsf,
    // A damaged or hostile header, data object or packet.
    Damaged,
    // A sound file without any complete media object or any stream.
    NothingReadable,
};

class CAsfReader
{
public:
    // The largest media object and packet taken; anything larger is damage.
    static constexpr uint32_t kMaxObjectSize = 64u << 20;
    static constexpr uint32_t kMaxPacketSize = 1u << 20;

    // On any failure nothing is kept.
    AsfReadStatus Read(CAviByteSource& source);

    const std::vector<AsfStream>& Streams() const { return m_streams; }
    // Play length in 100 ns units: from the file properties of a finished file, else the
    // latest presentation time read.
    uint64_t Duration() const { return m_duration; }
    uint32_t PacketSize() const { return m_packetSize; }
    // Packets read (complete ones only).
    uint64_t PacketCount() const { return m_packetCount; }
    // Whether the header carried the finished file's counts.
    bool Finished() const { return m_finished; }
    // The simple index, when the file has a trustworthy one: interval (100 ns) and one packet
    // number per interval.
    uint64_t IndexInterval() const { return m_indexInterval; }
    const std::vector<uint32_t>& IndexPackets() const { return m_indexPackets; }

    // The sample of stream `stream` a decoder starts from to show `time`: the latest key sample
    // at or before it (the first sample when none is). Uses the index to skip to the packet
    // where the search starts when there is one. Needs a stream with samples.
    size_t KeySampleBefore(size_t stream, uint64_t time) const;

private:
    struct Pending
    {
        bool active = false;
        uint8_t objectNumber = 0;
        uint32_t collected = 0;
        AsfSample sample;
    };
    struct Payload
    {
        uint8_t stream;
        bool key;
        uint32_t objectNumber;
        uint32_t offset;
        uint32_t objectSize;
        uint32_t timeMs;
        uint64_t position;
        uint32_t size;
    };

    AsfReadStatus ReadFile(CAviByteSource& source);
    AsfReadStatus ReadHeader(CAviByteSource& source, uint64_t size);
    bool ReadStreamProperties(const uint8_t* p, uint64_t size);
    // One packet of m_packetSize bytes.
    bool ReadPacket(const uint8_t* packet, uint64_t position, uint64_t number);
    bool TakePayload(const Payload& payload, uint64_t number);
    void ReadIndex(CAviByteSource& source, uint64_t position);
    AsfStream* StreamByNumber(uint8_t number);

    std::vector<AsfStream> m_streams;
    std::vector<Pending> m_pending;
    // Declared streams of other kinds, whose payloads are passed over.
    std::vector<uint8_t> m_ignored;
    uint64_t m_duration = 0;
    uint64_t m_prerollMs = 0;
    uint32_t m_packetSize = 0;
    uint64_t m_declaredPackets = 0;
    uint64_t m_packetCount = 0;
    bool m_finished = false;
    bool m_sawFileProperties = false;
    uint64_t m_indexInterval = 0;
    std::vector<uint32_t> m_indexPackets;
};
