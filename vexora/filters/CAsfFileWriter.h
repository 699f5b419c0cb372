// Writes an ASF file: the header object and the data object's header first (with the broadcast
// flag and no counts, so a file left unfinished reads as one being written), then fixed-size
// data packets as media objects fill them, and at the end the simple index of the first video
// stream's key frames, with the header rewritten in place (same size) holding the packet count,
// play duration and file size.
//
// While recording, the file keeps room on disk for the index that would close it now, so a
// write that fails (a full disk) still leaves a file closed after its last complete packet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AsfObjectWriting.h"
#include "CAsfPacketWriter.h"
#include "CFileOutput.h"

class CAsfFileWriter
{
public:
    static constexpr uint32_t kPacketSize = 8192;
    // One index entry per second.
    static constexpr uint64_t kIndexInterval = 10000000;

    CAsfFileWriter();

    HRESULT Open(const std::wstring& path, const std::vector<AsfStreamFormat>& streams);
    // One media object of stream `stream` (0-based) from `start` to `stop` (100 ns units); an
    // empty one is not written.
    HRESULT WriteObject(size_t stream, uint64_t start, uint64_t stop, bool key, const void* data, uint32_t size);
    // Closes the last packet, writes the index and the final header and cuts the file. When
    // the disk fills up meanwhile, the file keeps what fits (as below) and the failure is
    // returned.
    HRESULT Finish();
    // After a failed write: rolls back to the end of the last packet whose closing index fits in
    // the room the file holds on disk, and finishes the file there.
    HRESULT FinishAfterFailure();

    bool IsOpen() const { return m_file.IsOpen(); }
    uint64_t PacketCount() const { return m_packetsWritten; }

private:
    struct Placed
    {
        // The packet after the object's last byte.
        uint64_t endPacket;
        uint64_t start;
        uint64_t stop;
        bool indexed;
        AsfKeyFrame key;
        uint32_t firstOffset;
        uint32_t payloadsBefore;
    };

    HRESULT WritePackets();
    // The index and facts of a file closed after its first `packets` packets.
    uint64_t Duration(uint64_t packets) const;
    std::vector<AsfKeyFrame> KeyFrames(uint64_t packets) const;
    // The index closing a file of that play length.
    uint64_t IndexBytes(uint64_t duration) const;
    HRESULT Close(uint64_t packets);
    // Ends the file after its first `packets` packets without the object that runs past them:
    // the packets holding only its bytes go, and its first payload is cut off the packet where
    // it begins. Returns the packets kept.
    uint64_t CutBefore(uint64_t packets) const;
    HRESULT TrimPacket(uint64_t packets);

    CFileOutput m_file;
    CAsfPacketWriter m_packets;
    std::vector<AsfStreamFormat> m_streams;
    int m_indexedStream;
    AsfFileFacts m_facts;
    uint64_t m_headerSize;
    uint64_t m_packetsWritten;
    // The latest stop time of any object written.
    uint64_t m_end;
    std::vector<Placed> m_objects;
    std::vector<uint8_t> m_pending;
};
