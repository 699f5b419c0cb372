// Lays media objects out in fixed-size ASF data packets: each object goes into payloads of the
// open packet (with its size, presentation time and key-frame flag), split over as many packets
// as it needs; several objects share a packet, and a closed packet is padded to the fixed size.
// Closed packets collect until the caller takes them.
#pragma once

#include <cstdint>
#include <vector>

#include "AsfLayout.h"

class CAsfPacketWriter
{
public:
    // The smallest packet that holds one payload byte; the padding length field is a word.
    static constexpr uint32_t kMinPacketSize = kAsfWriterPacketHeaderSize + kAsfWriterPayloadHeaderSize + 1;
    static constexpr uint32_t kMaxPacketSize = 0xFFFF;

    // `packetSize` within kMinPacketSize..kMaxPacketSize.
    explicit CAsfPacketWriter(uint32_t packetSize);

    struct Placement
    {
        // The packet holding the object's first byte and how many packets it touches.
        uint64_t firstPacket;
        uint64_t packets;
        // Where the object's first payload starts in its first packet, and the payloads before it
        // there: what a writer cutting the object off rewrites.
        uint32_t firstOffset;
        uint32_t payloadsBefore;
    };
    // Stream numbers 1..127; an empty object is not written.
    Placement Add(uint8_t stream, uint32_t timeMs, bool key, const uint8_t* data, uint32_t size);
    // Closes the open packet, if it holds anything.
    void Finish();

    // Appends the closed packets to `out` and forgets them.
    void TakePackets(std::vector<uint8_t>& out);
    // Packets closed so far (taken or not).
    uint64_t PacketCount() const { return m_packetCount; }
    uint32_t PacketSize() const { return m_packetSize; }

private:
    void ClosePacket();

    uint32_t m_packetSize;
    std::vector<uint8_t> m_packet;
    uint32_t m_used;
    uint32_t m_payloads;
    uint32_t m_sendTime;
    uint64_t m_packetCount;
    std::vector<uint8_t> m_closed;
    uint8_t m_objectNumbers[kAsfMaxStreamNumber + 1] = {};
};
