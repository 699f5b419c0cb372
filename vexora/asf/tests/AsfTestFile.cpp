/*
 * Builds ASF files in memory with the toolkit's packet writer and header builders, and makes
 * predictable objects to fill them. BuildAsfTestFile packs the objects first, because the counts,
 * the index and the file size in the header depend on the finished packets, and then joins header,
 * data object header, packets and index. It records where these parts start, so that tests can cut
 * or patch at known places. AsfSampleBytes goes the other way, from a reader's fragments back to
 * an object's bytes.
 */
#include "AsfTestFile.h"

#include <algorithm>

#include "AsfLayout.h"
#include "AsfObjectWriting.h"
#include "CAsfPacketWriter.h"

namespace {

const AsfGuid kFileId = MakeAsfGuid(0x4B4F5641, 0x5346, 0x0001, 0x0102030405060708ULL);

std::vector<uint8_t> VideoFormat()
{
    // A bitmap header of 52 bytes: 40 plus the codec's 12-byte tail.
    std::vector<uint8_t> format(52, 0);
    format[0] = 52;
    format[4] = 64;  // width 64
    format[8] = 48;  // height 48
    format[12] = 1;  // planes
    format[14] = 24; // bits
    format[16] = 'K';
    format[17] = 'S';
    format[18] = 'C';
    format[19] = 'R';
    for (size_t i = 40; i < format.size(); i++)
    {
        // Each tail byte differs, from 0xC8 at 40 to 0xD3 at 51, so a format block that loses or
        // shifts its tail no longer compares equal.
        format[i] = static_cast<uint8_t>(0xA0 + i);
    }
    return format;
}

std::vector<uint8_t> AudioFormat()
{
    // A wave format of 124 bytes whose cbSize counts only 104 of the 106 bytes behind it, as the
    // speech codec's block does: the stream's whole block is what a decoder needs.
    std::vector<uint8_t> format(124, 0);
    format[0] = 0x51;
    format[2] = 1;                      // mono
    format[4] = 0x40, format[5] = 0x1F; // 8000 Hz
    format[8] = 0xE8, format[9] = 0x03; // 1000 bytes/s
    format[12] = 100;                   // block
    format[16] = 104;                   // extra bytes claimed
    for (size_t i = 18; i < format.size(); i++)
    {
        format[i] = static_cast<uint8_t>(i * 7);
    }
    return format;
}

} // namespace

AsfTestFile BuildAsfTestFile(const std::vector<AsfTestObject>& objects, uint32_t packetSize, bool video, bool audio,
                             AsfTestEnd end)
{
    AsfTestFile file;
    if (video)
    {
        file.formats.push_back({AsfStreamKind::Video, VideoFormat()});
    }
    if (audio)
    {
        file.formats.push_back({AsfStreamKind::Audio, AudioFormat()});
    }
    CAsfPacketWriter writer(packetSize);
    std::vector<AsfKeyFrame> keys;
    std::vector<uint8_t> packets;
    uint64_t lastMs = 0;
    for (const AsfTestObject& object : objects)
    {
        // With both streams, objects 0 and 1 become stream numbers 1 and 2; a lone stream is
        // number 1.
        const uint8_t stream = static_cast<uint8_t>(video && audio ? object.stream + 1 : 1);
        const CAsfPacketWriter::Placement placement = writer.Add(stream, object.timeMs, object.key, object.data.data(),
                                                                 static_cast<uint32_t>(object.data.size()));
        // The test of video matters: in a sound-only file the objects may also be stream 0 with
        // the key flag set, and must not be indexed.
        if (video && object.stream == 0 && object.key)
        {
            keys.push_back({object.timeMs * kAsfTicksPerMs, static_cast<uint32_t>(placement.firstPacket),
                            static_cast<uint16_t>(placement.packets)});
        }
        lastMs = std::max<uint64_t>(lastMs, object.timeMs);
    }
    writer.Finish();
    writer.TakePackets(packets);

    AsfFileFacts facts;
    facts.fileId = kFileId;
    facts.packetSize = packetSize;
    facts.packetCount = writer.PacketCount();
    facts.playDuration = (lastMs + 100) * kAsfTicksPerMs;
    facts.finished = end == AsfTestEnd::Finished;
    facts.seekable = facts.finished && !keys.empty();
    // Built only for its length, which the file size includes. The header is built again once that
    // size is known, so its length must not depend on the size's value.
    const std::vector<uint8_t> header = BuildAsfHeader(facts, file.formats);
    const std::vector<uint8_t> data = BuildAsfDataObjectHeader(facts);
    std::vector<uint8_t> index;
    if (facts.seekable)
    {
        index = BuildAsfSimpleIndex(kFileId, 1000 * kAsfTicksPerMs, facts.playDuration, keys);
    }
    facts.fileSize = header.size() + data.size() + packets.size() + index.size();

    file.bytes = BuildAsfHeader(facts, file.formats);
    file.headerSize = file.bytes.size();
    file.bytes.insert(file.bytes.end(), data.begin(), data.end());
    file.firstPacket = file.bytes.size();
    file.bytes.insert(file.bytes.end(), packets.begin(), packets.end());
    file.bytes.insert(file.bytes.end(), index.begin(), index.end());
    file.packetCount = writer.PacketCount();
    // Follows the header's order: header object, file properties, then one stream properties
    // object per format. Video has its picture information ahead of the format block, so its
    // object is longer.
    uint64_t position = kAsfHeaderObjectSize + kAsfFilePropertiesSize;
    for (const AsfStreamFormat& format : file.formats)
    {
        file.streamObjects.push_back(position);
        position += kAsfStreamPropertiesFixedSize + format.format.size() +
                    (format.kind == AsfStreamKind::Video ? kAsfVideoInfoSize : 0);
    }
    return file;
}

std::vector<AsfTestObject> AsfTestObjects(size_t videoFrames, bool large)
{
    std::vector<AsfTestObject> objects;
    for (size_t i = 0; i < videoFrames; i++)
    {
        AsfTestObject frame;
        frame.stream = 0;
        // Multiplying first keeps the rounding from adding up: frames 1, 2 and 3 are at 66, 133
        // and 200 ms.
        frame.timeMs = static_cast<uint32_t>(i * 1000 / 15);
        frame.key = i % 5 == 0;
        const size_t size = frame.key ? (large ? 2600 + i : 300 + i) : 40 + (i % 7) * 11;
        for (size_t b = 0; b < size; b++)
        {
            // The values wrap at 256, and neighbouring frames differ by 31 at every offset, so a
            // piece taken from the wrong frame shows.
            frame.data.push_back(static_cast<uint8_t>(i * 31 + b));
        }
        objects.push_back(frame);

        AsfTestObject sound;
        sound.stream = 1;
        sound.timeMs = frame.timeMs;
        sound.data.assign(66, static_cast<uint8_t>(0x80 + i));
        objects.push_back(sound);
    }
    return objects;
}

std::vector<uint8_t> AsfSampleBytes(const std::vector<uint8_t>& file, const AsfSample& sample)
{
    std::vector<uint8_t> bytes;
    for (const AsfFragment& fragment : sample.fragments)
    {
        bytes.insert(bytes.end(), file.begin() + fragment.position, file.begin() + fragment.position + fragment.size);
    }
    return bytes;
}

// Writes the low byte first, as ASF stores numbers. The four bytes must already lie inside the
// vector, since nothing here grows it or checks the position.
void PatchAsfU32(std::vector<uint8_t>& bytes, uint64_t position, uint32_t value)
{
    for (int i = 0; i < 4; i++)
    {
        bytes[position + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
