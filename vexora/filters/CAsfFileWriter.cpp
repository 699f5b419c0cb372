/*
 * Writes an ASF file packet by packet and can close it at an earlier packet when the disk is full.
 * WriteObject hands each media object to m_packets, records in m_objects where it landed, and
 * WritePackets moves the filled packets to m_file. Those records are what the closing works from:
 * Duration, KeyFrames and CutBefore answer for a file of any given packet count. Finish closes
 * after the last packet, FinishAfterFailure after the last one that still fits, and both end in
 * Close.
 */
#include "CAsfFileWriter.h"

#include <algorithm>

#include "AsfLayout.h"

namespace {

AsfGuid NewFileId()
{
    GUID id = GUID_NULL;
    CoCreateGuid(&id);
    AsfGuid guid;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&id);
    std::copy(p, p + sizeof(guid.bytes), guid.bytes);
    return guid;
}

// A FILETIME counts 100 ns units since 1601 in UTC, the form in which ASF stores a creation date.
uint64_t CreationTime()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

} // namespace

CAsfFileWriter::CAsfFileWriter()
    : m_packets(kPacketSize), m_indexedStream(-1), m_headerSize(0), m_packetsWritten(0), m_end(0)
{
}

HRESULT CAsfFileWriter::Open(const std::wstring& path, const std::vector<AsfStreamFormat>& streams)
{
    if (streams.empty() || streams.size() > kAsfMaxStreamNumber)
    {
        return E_INVALIDARG;
    }
    m_packets = CAsfPacketWriter(kPacketSize);
    m_streams = streams;
    m_objects.clear();
    m_pending.clear();
    m_packetsWritten = 0;
    m_end = 0;
    m_indexedStream = -1;
    // The first video stream gets the index; without one m_indexedStream stays -1 and no index is
    // written or reserved for.
    for (size_t i = 0; i < streams.size() && m_indexedStream < 0; i++)
    {
        if (streams[i].kind == AsfStreamKind::Video)
        {
            m_indexedStream = static_cast<int>(i);
        }
    }
    m_facts = AsfFileFacts();
    m_facts.fileId = NewFileId();
    m_facts.creationTime = CreationTime();
    m_facts.packetSize = kPacketSize;

    HRESULT hr = m_file.Open(path);
    if (FAILED(hr))
    {
        return hr;
    }
    std::vector<uint8_t> head = BuildAsfHeader(m_facts, m_streams);
    // Taken before the data object's header is appended: TrimPacket and FinishAfterFailure add
    // that header's size themselves to find the first packet.
    m_headerSize = head.size();
    const std::vector<uint8_t> data = BuildAsfDataObjectHeader(m_facts);
    head.insert(head.end(), data.begin(), data.end());
    hr = m_file.Write(head.data(), head.size());
    // The header goes to disk at once, with room to close the file empty.
    if (SUCCEEDED(hr))
    {
        m_file.SetReserve(IndexBytes(0));
        hr = m_file.Flush();
    }
    if (FAILED(hr))
    {
        m_file.Close();
    }
    return hr;
}

HRESULT CAsfFileWriter::WriteObject(size_t stream, uint64_t start, uint64_t stop, bool key, const void* data,
                                    uint32_t size)
{
    if (!m_file.IsOpen() || stream >= m_streams.size())
    {
        return E_UNEXPECTED;
    }
    if (size == 0)
    {
        return S_OK;
    }
    // Packets carry whole milliseconds in 32 bits, so later times stick at the limit. The start
    // kept below is computed back from this value, so that the index agrees with the packet, and
    // the stop is never before it.
    const uint32_t timeMs = static_cast<uint32_t>(std::min<uint64_t>(start / kAsfTicksPerMs, 0xFFFFFFFFu));
    const CAsfPacketWriter::Placement placement =
        m_packets.Add(static_cast<uint8_t>(stream + 1), timeMs, key, static_cast<const uint8_t*>(data), size);
    Placed placed;
    // An object that begins in packet 5 and touches 3 packets ends before packet 8, so a file of 8
    // packets (0 to 7) holds it whole.
    placed.endPacket = placement.firstPacket + placement.packets;
    placed.start = timeMs * kAsfTicksPerMs;
    placed.stop = std::max(stop, placed.start);
    placed.indexed = key && static_cast<int>(stream) == m_indexedStream;
    placed.key = {placed.start, static_cast<uint32_t>(placement.firstPacket),
                  static_cast<uint16_t>(std::min<uint64_t>(placement.packets, 0xFFFF))};
    placed.firstOffset = placement.firstOffset;
    placed.payloadsBefore = placement.payloadsBefore;
    m_objects.push_back(placed);
    m_end = std::max(m_end, placed.stop);
    return WritePackets();
}

HRESULT CAsfFileWriter::WritePackets()
{
    m_packets.TakePackets(m_pending);
    if (m_pending.empty())
    {
        return S_OK;
    }
    const uint64_t count = m_pending.size() / kPacketSize;
    const HRESULT hr = m_file.Write(m_pending.data(), m_pending.size());
    m_pending.clear();
    // Counted even if the write failed; FinishAfterFailure therefore checks the count against the
    // file position.
    m_packetsWritten += count;
    // m_end also covers objects still waiting in an unfilled packet, so the reserve does not lag
    // behind them.
    m_file.SetReserve(IndexBytes(m_end));
    return hr;
}

// Takes the latest stop and not the last one, since streams may arrive well ahead of each other.
// Objects that run past the given packets do not count.
uint64_t CAsfFileWriter::Duration(uint64_t packets) const
{
    uint64_t duration = 0;
    for (const Placed& placed : m_objects)
    {
        if (placed.endPacket <= packets)
        {
            duration = std::max(duration, placed.stop);
        }
    }
    return duration;
}

std::vector<AsfKeyFrame> CAsfFileWriter::KeyFrames(uint64_t packets) const
{
    std::vector<AsfKeyFrame> keys;
    for (const Placed& placed : m_objects)
    {
        if (placed.indexed && placed.endPacket <= packets)
        {
            keys.push_back(placed.key);
        }
    }
    return keys;
}

uint64_t CAsfFileWriter::IndexBytes(uint64_t duration) const
{
    if (m_indexedStream < 0)
    {
        return 0;
    }
    // One entry for each interval begun: 2.5 seconds give 25000000 / 10000000 + 1 = 3 entries.
    return kAsfSimpleIndexFixedSize + kAsfSimpleIndexEntrySize * (duration / kIndexInterval + 1);
}

// The index goes out first, because the header states the file size with the index included. The
// header is then written over the one from Open, which works only while both have the same size.
HRESULT CAsfFileWriter::Close(uint64_t packets)
{
    const std::vector<AsfKeyFrame> keys = KeyFrames(packets);
    std::vector<uint8_t> index;
    if (!keys.empty())
    {
        index = BuildAsfSimpleIndex(m_facts.fileId, kIndexInterval, Duration(packets), keys);
    }
    HRESULT hr = index.empty() ? S_OK : m_file.Write(index.data(), index.size());
    if (FAILED(hr))
    {
        return hr;
    }
    m_facts.finished = true;
    m_facts.seekable = !keys.empty();
    m_facts.packetCount = packets;
    m_facts.playDuration = Duration(packets);
    m_facts.fileSize = m_file.Position();
    // Whole seconds, at least one, so a very short file does not divide by zero. 100 packets over
    // 2.5 seconds count as 2 seconds: 100 * 8192 * 8 / 2 = 3276800 bits per second.
    const uint64_t seconds = std::max<uint64_t>(m_facts.playDuration / kIndexInterval, 1);
    m_facts.maxBitrate = static_cast<uint32_t>(std::min<uint64_t>(packets * kPacketSize * 8 / seconds, 0xFFFFFFFFu));
    std::vector<uint8_t> head = BuildAsfHeader(m_facts, m_streams);
    const std::vector<uint8_t> data = BuildAsfDataObjectHeader(m_facts);
    head.insert(head.end(), data.begin(), data.end());
    hr = m_file.WriteAt(0, head.data(), head.size());
    if (FAILED(hr))
    {
        return hr;
    }
    return m_file.Finish();
}

HRESULT CAsfFileWriter::Finish()
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    m_packets.Finish();
    HRESULT hr = WritePackets();
    if (SUCCEEDED(hr))
    {
        hr = Close(m_packetsWritten);
    }
    if (FAILED(hr) && m_file.IsOpen())
    {
        // The disk filled up while the last packets went out: the file keeps what fits.
        FinishAfterFailure();
    }
    return hr;
}

uint64_t CAsfFileWriter::CutBefore(uint64_t packets) const
{
    // Objects follow each other through the packets: at most one runs across the cut.
    for (const Placed& placed : m_objects)
    {
        // Example: an object begins in packet 4 and ends before packet 7, and the cut is at 6.
        // With other payloads ahead of it packet 4 stays and 5 is returned; if it opens packet 4,
        // that packet goes too and 4 is returned.
        if (placed.key.packet < packets && placed.endPacket > packets)
        {
            return placed.payloadsBefore == 0 ? placed.key.packet : placed.key.packet + 1;
        }
    }
    return packets;
}

HRESULT CAsfFileWriter::TrimPacket(uint64_t packets)
{
    for (const Placed& placed : m_objects)
    {
        // Looks for the object that begins in the last kept packet and runs past it; if there is
        // none, the packet stays as it is.
        if (placed.key.packet + 1 == packets && placed.endPacket > packets)
        {
            const uint64_t at = m_headerSize + kAsfDataObjectHeaderSize + placed.key.packet * kPacketSize;
            // Everything from the object's first byte to the packet's end turns into padding: an
            // offset of 8000 leaves 192 bytes. The length is stored low byte first, and the
            // payload count drops to the payloads before the object.
            const uint32_t padding = kPacketSize - placed.firstOffset;
            const uint8_t paddingField[2] = {static_cast<uint8_t>(padding), static_cast<uint8_t>(padding >> 8)};
            const uint8_t payloadFlags = static_cast<uint8_t>(kAsfWriterPayloadFlags | placed.payloadsBefore);
            const std::vector<uint8_t> zeros(padding, 0);
            HRESULT hr = m_file.WriteAt(at + 5, paddingField, sizeof(paddingField));
            if (SUCCEEDED(hr))
            {
                hr = m_file.WriteAt(at + 13, &payloadFlags, 1);
            }
            if (SUCCEEDED(hr))
            {
                hr = m_file.WriteAt(at + placed.firstOffset, zeros.data(), zeros.size());
            }
            return hr;
        }
    }
    return S_OK;
}

HRESULT CAsfFileWriter::FinishAfterFailure()
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    const uint64_t dataStart = m_headerSize + kAsfDataObjectHeaderSize;
    const uint64_t room = m_file.Room();
    // The division drops a packet that reached the file only in part.
    const uint64_t written = m_file.Position() > dataStart ? (m_file.Position() - dataStart) / kPacketSize : 0;
    // Tries the packet counts downwards and includes zero: with 3 packets written it tests 3, 2, 1
    // and 0.
    for (uint64_t packets = std::min(written, m_packetsWritten) + 1; packets-- > 0;)
    {
        const uint64_t kept = CutBefore(packets);
        const uint64_t end = dataStart + kept * kPacketSize;
        // A shorter file also needs a shorter index, so the index size is worked out anew for each
        // cut.
        if (end + IndexBytes(Duration(kept)) <= room)
        {
            m_file.RollBack(end);
            // What is closed now fits in the room the file holds: it takes no more.
            m_file.SetReserve(0);
            HRESULT hr = TrimPacket(kept);
            if (SUCCEEDED(hr))
            {
                hr = Close(kept);
            }
            if (FAILED(hr))
            {
                m_file.Close();
            }
            return hr;
        }
    }
    m_file.Close();
    return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
}
