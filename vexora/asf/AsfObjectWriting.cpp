/*
 * Serialises the ASF header object, the data object's header and the simple index into byte
 * vectors. BeginObject writes an identifier with a zero size and returns the object's offset;
 * fields or inner objects follow, and EndObject then patches the size in, so an outer object must
 * be ended after its inner ones. Values known only at the end are written as zeros of the same
 * width until the file is finished.
 */
#include "AsfObjectWriting.h"

#include <algorithm>

#include "AsfLayout.h"
#include "CChunkBuilder.h"
#include "RiffFields.h"

namespace {

void Guid(CChunkBuilder& out, const AsfGuid& guid)
{
    out.Bytes(guid.bytes, sizeof(guid.bytes));
}

size_t BeginObject(CChunkBuilder& out, const AsfGuid& guid)
{
    const size_t at = out.Size();
    Guid(out, guid);
    out.U64(0);
    return at;
}

void EndObject(CChunkBuilder& out, size_t object)
{
    const uint64_t size = out.Size() - object;
    // The size follows the 16-byte identifier, low half first: a 104-byte object gets 104 at
    // offset 16 and 0 at offset 20.
    out.PatchU32(object + 16, static_cast<uint32_t>(size));
    out.PatchU32(object + 20, static_cast<uint32_t>(size >> 32));
}

void FileProperties(CChunkBuilder& out, const AsfFileFacts& facts)
{
    const size_t object = BeginObject(out, kAsfFilePropertiesObject);
    Guid(out, facts.fileId);
    out.U64(facts.finished ? facts.fileSize : 0);
    out.U64(facts.creationTime);
    out.U64(facts.finished ? facts.packetCount : 0);
    out.U64(facts.finished ? facts.playDuration : 0);
    // Send duration: the same span, as the packets are sent as they are played.
    out.U64(facts.finished ? facts.playDuration : 0);
    out.U64(facts.prerollMs);
    // The broadcast flag tells readers that the zero size, count and durations above are not valid
    // yet.
    out.U32((facts.finished ? 0 : kAsfFileBroadcast) | (facts.seekable ? kAsfFileSeekable : 0));
    // Minimum and maximum packet size are equal, as ASF packets here have one fixed size.
    out.U32(facts.packetSize);
    out.U32(facts.packetSize);
    out.U32(facts.maxBitrate);
    EndObject(out, object);
}

// Video carries the picture's size before its bitmap header; audio is its wave format.
void StreamProperties(CChunkBuilder& out, uint8_t number, const AsfStreamFormat& stream)
{
    const bool video = stream.kind == AsfStreamKind::Video;
    const uint32_t formatSize = static_cast<uint32_t>(stream.format.size());
    // A 40-byte bitmap header gives 11 + 40 = 51 bytes of video type data.
    const uint32_t typeDataSize = video ? kAsfVideoInfoSize + formatSize : formatSize;
    const size_t object = BeginObject(out, kAsfStreamPropertiesObject);
    Guid(out, video ? kAsfVideoMedia : kAsfAudioMedia);
    Guid(out, kAsfNoErrorCorrection);
    out.U64(0);
    out.U32(typeDataSize);
    out.U32(0);
    out.U16(number);
    out.U32(0);
    if (video)
    {
        const uint8_t* header = stream.format.data();
        // A block too short for a bitmap header is not read for its dimensions, which are then
        // written as 0.
        const bool sized = formatSize >= kAsfBitmapHeaderSize;
        const int32_t width = sized ? static_cast<int32_t>(LeU32(header + 4)) : 0;
        const int32_t height = sized ? static_cast<int32_t>(LeU32(header + 8)) : 0;
        out.U32(static_cast<uint32_t>(width < 0 ? -width : width));
        // A top-down bitmap has a negative height; -480 is written as 480.
        out.U32(static_cast<uint32_t>(height < 0 ? -height : height));
        out.U8(2);
        out.U16(static_cast<uint16_t>(formatSize));
    }
    out.Bytes(stream.format.data(), stream.format.size());
    EndObject(out, object);
}

void HeaderExtension(CChunkBuilder& out)
{
    const size_t object = BeginObject(out, kAsfHeaderExtensionObject);
    Guid(out, kAsfHeaderExtensionReserved);
    out.U16(6);
    out.U32(0);
    EndObject(out, object);
}

} // namespace

std::vector<uint8_t> BuildAsfHeader(const AsfFileFacts& facts, const std::vector<AsfStreamFormat>& streams)
{
    CChunkBuilder out;
    const size_t header = BeginObject(out, kAsfHeaderObject);
    // The two extra objects are the file properties and the header extension, so one stream gives
    // a count of 3.
    out.U32(static_cast<uint32_t>(streams.size() + 2));
    out.U8(1);
    out.U8(2);
    FileProperties(out, facts);
    for (size_t i = 0; i < streams.size(); i++)
    {
        // Stream numbers start at 1 in list order, and the payloads must carry the same numbers.
        StreamProperties(out, static_cast<uint8_t>(i + 1), streams[i]);
    }
    HeaderExtension(out);
    EndObject(out, header);
    return out.Data();
}

std::vector<uint8_t> BuildAsfDataObjectHeader(const AsfFileFacts& facts)
{
    CChunkBuilder out;
    Guid(out, kAsfDataObject);
    // Written directly, as the packets are not in this builder: 10 packets of 3200 bytes give 50 +
    // 32000 = 32050.
    out.U64(facts.finished ? kAsfDataObjectHeaderSize + facts.packetCount * facts.packetSize : 0);
    Guid(out, facts.fileId);
    out.U64(facts.finished ? facts.packetCount : 0);
    out.U16(0x0101);
    return out.Data();
}

std::vector<uint8_t> BuildAsfSimpleIndex(const AsfGuid& fileId, uint64_t interval, uint64_t duration,
                                         const std::vector<AsfKeyFrame>& keys)
{
    // Both ends count: a duration of 25 with an interval of 10 gives 3 entries, at 0, 10 and 20.
    // The interval must not be zero.
    const uint64_t entries = duration / interval + 1;
    uint16_t maxPackets = 0;
    for (const AsfKeyFrame& key : keys)
    {
        maxPackets = std::max(maxPackets, key.packetCount);
    }
    CChunkBuilder out;
    const size_t object = BeginObject(out, kAsfSimpleIndexObject);
    Guid(out, fileId);
    out.U64(interval);
    out.U32(maxPackets);
    out.U32(static_cast<uint32_t>(entries));
    size_t latest = 0;
    for (uint64_t entry = 0; entry < entries; entry++)
    {
        const uint64_t time = entry * interval;
        // The keys must be in ascending time order, since the position only moves forward. With
        // keys at 0 and 15 and an interval of 10, entries 0 and 10 take the first key and entry 20
        // the second.
        while (latest + 1 < keys.size() && keys[latest + 1].time <= time)
        {
            ++latest;
        }
        out.U32(keys[latest].packet);
        out.U16(keys[latest].packetCount);
    }
    EndObject(out, object);
    return out.Data();
}
