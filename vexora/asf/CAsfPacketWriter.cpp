/*
 * Builds packets in one reusable buffer: Add appends payloads behind the space kept for the packet
 * header, and ClosePacket fills that header in once the payload count and the padding are known. A
 * full packet is closed only when more bytes arrive, so Finish must run before the last
 * TakePackets or the open packet stays behind.
 */
#include "CAsfPacketWriter.h"

#include <algorithm>
#include <cstring>

namespace {

void PutU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v)
{
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

} // namespace

CAsfPacketWriter::CAsfPacketWriter(uint32_t packetSize)
    : m_packetSize(packetSize), m_packet(packetSize), m_used(kAsfWriterPacketHeaderSize), m_payloads(0), m_sendTime(0),
      m_packetCount(0)
{
}

CAsfPacketWriter::Placement CAsfPacketWriter::Add(uint8_t stream, uint32_t timeMs, bool key, const uint8_t* data,
                                                  uint32_t size)
{
    // Each stream counts on its own and wraps from 255 to 0.
    const uint8_t objectNumber = m_objectNumbers[stream & kAsfStreamNumberMask]++;
    Placement placement = {m_packetCount, 0, 0, 0};
    uint32_t offset = 0;
    while (offset < size)
    {
        // The >= leaves room for at least one byte of data, so no payload is written empty and the
        // loop always advances.
        if (m_payloads == kAsfWriterMaxPayloads || m_used + kAsfWriterPayloadHeaderSize >= m_packetSize)
        {
            ClosePacket();
        }
        if (offset == 0)
        {
            // Recorded after the possible ClosePacket above, which moves the object to a new
            // packet.
            placement.firstPacket = m_packetCount;
            placement.firstOffset = m_used;
            placement.payloadsBefore = m_payloads;
        }
        if (m_payloads == 0)
        {
            m_sendTime = timeMs;
        }
        // With 100 bytes free after the payload header, a 250-byte object writes 100 here and
        // carries on at offset 100 in the next packet.
        const uint32_t length = std::min(size - offset, m_packetSize - m_used - kAsfWriterPayloadHeaderSize);
        uint8_t* p = m_packet.data() + m_used;
        p[0] = static_cast<uint8_t>((stream & kAsfStreamNumberMask) | (key ? kAsfKeyFrame : 0));
        p[1] = objectNumber;
        PutU32(p + 2, offset);
        p[6] = kAsfReplicatedSize;
        PutU32(p + 7, size);
        PutU32(p + 11, timeMs);
        PutU16(p + 15, length);
        std::memcpy(p + kAsfWriterPayloadHeaderSize, data + offset, length);
        m_used += kAsfWriterPayloadHeaderSize + length;
        ++m_payloads;
        offset += length;
    }
    placement.packets = m_packetCount - placement.firstPacket + 1;
    return placement;
}

void CAsfPacketWriter::Finish()
{
    if (m_payloads != 0)
    {
        ClosePacket();
    }
}

void CAsfPacketWriter::TakePackets(std::vector<uint8_t>& out)
{
    out.insert(out.end(), m_closed.begin(), m_closed.end());
    m_closed.clear();
}

void CAsfPacketWriter::ClosePacket()
{
    uint8_t* p = m_packet.data();
    p[0] = kAsfErrorCorrectionPresent | 2;
    p[1] = 0;
    p[2] = 0;
    p[3] = kAsfWriterLengthFlags;
    p[4] = kAsfWriterPropertyFlags;
    PutU16(p + 5, m_packetSize - m_used);
    PutU32(p + 7, m_sendTime);
    PutU16(p + 11, 0);
    p[13] = static_cast<uint8_t>(kAsfWriterPayloadFlags | m_payloads);
    // The buffer still holds bytes of earlier packets, which would otherwise show up in the
    // padding.
    std::fill(m_packet.begin() + m_used, m_packet.end(), 0);
    m_closed.insert(m_closed.end(), m_packet.begin(), m_packet.end());
    m_used = kAsfWriterPacketHeaderSize;
    m_payloads = 0;
    ++m_packetCount;
}
