// The toolkit's ASF writer and reader over files laid out in memory: every object of every
// stream comes back whole with its time, key flag and format block whatever the packet size;
// a file cut at any point reads up to its last complete packet; a damaged header or packet
// fails cleanly; a key-frame search lands on the key frame before the time asked, with or
// without the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AsfLayout.h"
#include "AsfTestFile.h"
#include "CAsfReader.h"
#include "CAviMemorySource.h"

namespace {

// The source lives only for this call, so whatever a test asks of the reader afterwards has to
// come from what Read stored in it.
AsfReadStatus ReadBytes(const std::vector<uint8_t>& bytes, CAsfReader& reader)
{
    CAviMemorySource source(bytes.data(), bytes.size());
    return reader.Read(source);
}

// The objects written to one stream, in order.
std::vector<AsfTestObject> StreamObjects(const std::vector<AsfTestObject>& objects, uint32_t stream)
{
    std::vector<AsfTestObject> found;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(found),
                 [stream](const AsfTestObject& object) { return object.stream == stream; });
    return found;
}

// Pairs sample i with object i, so both have to be in the order they were written. The count is
// asserted first because the loop indexes the samples by the number of objects. A failed ASSERT
// leaves only this helper, and the calling test carries on.
void ExpectSamples(const std::vector<uint8_t>& bytes, const AsfStream& stream,
                   const std::vector<AsfTestObject>& objects)
{
    ASSERT_EQ(stream.samples.size(), objects.size());
    for (size_t i = 0; i < objects.size(); i++)
    {
        const AsfSample& sample = stream.samples[i];
        EXPECT_EQ(AsfSampleBytes(bytes, sample), objects[i].data) << "sample " << i;
        EXPECT_EQ(sample.size, objects[i].data.size()) << "sample " << i;
        EXPECT_EQ(sample.time, objects[i].timeMs * kAsfTicksPerMs) << "sample " << i;
        EXPECT_EQ(sample.key, objects[i].key) << "sample " << i;
    }
}

struct RoundTripCase
{
    // Becomes the end of the gtest name, so it has to be unique in the table and made of letters
    // and digits.
    const char* name;
    uint32_t packetSize;
    size_t frames;
    // Makes key frames of 2600 bytes and up, so at 1000 bytes a packet each covers at least three.
    bool large;
    bool video;
    bool audio;
    // All video objects written before any audio object.
    bool videoAhead;
    AsfTestEnd end;
};

// A 32-byte packet is smaller than the shortest object, a 40-byte frame, so in that case every
// object is split. VideoAhead lets the times fall back to 0 where the audio begins.
const RoundTripCase kRoundTrips[] = {
    {"VideoAndAudio", 1000, 24, false, true, true, false, AsfTestEnd::Finished},
    {"KeyFramesOverPackets", 1000, 24, true, true, true, false, AsfTestEnd::Finished},
    {"SmallestPackets", 32, 6, false, true, true, false, AsfTestEnd::Finished},
    {"LargePackets", 65535, 40, true, true, true, false, AsfTestEnd::Finished},
    {"VideoOnly", 1000, 31, true, true, false, false, AsfTestEnd::Finished},
    {"SoundOnly", 1000, 31, false, false, true, false, AsfTestEnd::Finished},
    {"VideoAhead", 1000, 20, true, true, true, true, AsfTestEnd::Finished},
    {"Unfinished", 1000, 24, true, true, true, false, AsfTestEnd::Unfinished},
};

class AsfRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(AsfRoundTrip, EveryObjectComesBackWithItsFormatTimeAndKeyFlag)
{
    const RoundTripCase& c = GetParam();
    std::vector<AsfTestObject> objects = AsfTestObjects(c.frames, c.large);
    if (!c.audio || !c.video)
    {
        // With one stream in the file its objects count as stream 0, whatever they were: the
        // sound-only case picks stream 1 and renumbers it, or the search for stream 0's objects
        // further down would find none.
        objects = StreamObjects(objects, c.video ? 0 : 1);
        for (AsfTestObject& object : objects)
        {
            object.stream = 0;
        }
    }
    if (c.videoAhead)
    {
        // The partition has to be stable: samples are compared by position, so each stream's
        // objects must stay in time order.
        std::stable_partition(objects.begin(), objects.end(), [](const AsfTestObject& o) { return o.stream == 0; });
    }
    const AsfTestFile file = BuildAsfTestFile(objects, c.packetSize, c.video, c.audio, c.end);
    CAsfReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AsfReadStatus::Ok);
    ASSERT_EQ(reader.Streams().size(), file.formats.size());
    EXPECT_EQ(reader.PacketSize(), c.packetSize);
    EXPECT_EQ(reader.PacketCount(), file.packetCount);
    EXPECT_EQ(reader.Finished(), c.end == AsfTestEnd::Finished);
    uint32_t lastMs = 0;
    for (size_t s = 0; s < file.formats.size(); s++)
    {
        const AsfStream& stream = reader.Streams()[s];
        EXPECT_EQ(stream.number, s + 1);
        EXPECT_EQ(stream.kind, file.formats[s].kind);
        EXPECT_EQ(stream.format, file.formats[s].format);
        const std::vector<AsfTestObject> expected = StreamObjects(objects, static_cast<uint32_t>(s));
        ExpectSamples(file.bytes, stream, expected);
        // Each stream's last object is its latest even with all video written first, so the larger
        // of the two is the last time in the file.
        lastMs = std::max(lastMs, expected.back().timeMs);
    }
    if (c.end == AsfTestEnd::Finished)
    {
        // The builder sets the play duration 100 ms past the last object: 24 frames end at 23 *
        // 1000 / 15 = 1533 ms, which gives 1633 ms.
        EXPECT_EQ(reader.Duration(), (lastMs + 100) * kAsfTicksPerMs);
        // Only video key frames are indexed, so a file of sound alone has no index even when
        // finished.
        EXPECT_EQ(reader.IndexPackets().empty(), !c.video);
    }
    else
    {
        // No 100 ms here: an unfinished file's duration comes from the last object's time, so 24
        // frames give 1533 ms.
        EXPECT_EQ(reader.Duration(), lastMs * kAsfTicksPerMs);
        EXPECT_TRUE(reader.IndexPackets().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AsfRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// The index has one entry a second, each naming the packet of the latest key frame by then.
TEST(AsfIndex, EntriesNameThePacketOfTheLatestKeyFrame)
{
    const std::vector<AsfTestObject> objects = AsfTestObjects(60, true);
    const AsfTestFile file = BuildAsfTestFile(objects, 1000, true, true, AsfTestEnd::Finished);
    CAsfReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AsfReadStatus::Ok);
    const std::vector<AsfSample>& video = reader.Streams()[0].samples;
    ASSERT_EQ(reader.IndexInterval(), 1000 * kAsfTicksPerMs);
    // 60 frames end at 3933 ms and the duration is 4033 ms, so there are 4033 / 1000 + 1 = 5
    // entries, for 0 to 4 seconds.
    ASSERT_EQ(reader.IndexPackets().size(), reader.Duration() / reader.IndexInterval() + 1);
    for (size_t e = 0; e < reader.IndexPackets().size(); e++)
    {
        const uint64_t time = e * reader.IndexInterval();
        uint64_t expected = 0;
        for (const AsfSample& sample : video)
        {
            // Samples come in time order, so the last match is the latest key frame. Entry 1
            // stands for 1000 ms, the very time of frame 15, which a strict comparison would miss
            // in favour of frame 10 at 666 ms.
            if (sample.key && sample.time <= time)
            {
                expected = sample.firstPacket;
            }
        }
        EXPECT_EQ(reader.IndexPackets()[e], expected) << "entry " << e;
    }
}

struct SeekCase
{
    const char* name;
    AsfTestEnd end;
};

class AsfSeek : public testing::TestWithParam<SeekCase>
{
};

// Through the index (finished file) and by scanning (unfinished file): every time asked lands
// on the latest key frame at or before it.
TEST_P(AsfSeek, LandsOnTheKeyFrameBefore)
{
    const std::vector<AsfTestObject> objects = AsfTestObjects(60, true);
    const AsfTestFile file = BuildAsfTestFile(objects, 1000, true, true, GetParam().end);
    CAsfReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AsfReadStatus::Ok);
    // Makes sure that the case takes the path it is named for: both paths must give the same
    // answers, so the results alone would not tell them apart.
    EXPECT_EQ(reader.IndexPackets().empty(), GetParam().end == AsfTestEnd::Unfinished);
    const std::vector<AsfSample>& video = reader.Streams()[0].samples;
    // Steps of 37 ms hit some key frames exactly, such as frame 5 at 333 ms, and fall just short
    // of others, as 999 ms does of frame 15. Key frames come three a second but index entries only
    // one, so a search through the index has to look past the entry's own key frame. The last
    // times lie beyond the final frame at 3933 ms and still expect key frame 55.
    for (uint64_t ms = 0; ms <= 4500; ms += 37)
    {
        const uint64_t time = ms * kAsfTicksPerMs;
        size_t expected = 0;
        for (size_t i = 0; i < video.size(); i++)
        {
            if (video[i].key && video[i].time <= time)
            {
                expected = i;
            }
        }
        const size_t found = reader.KeySampleBefore(0, time);
        EXPECT_EQ(found, expected) << ms << " ms";
        EXPECT_TRUE(video[found].key);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, AsfSeek,
                         testing::Values(SeekCase{"ThroughIndex", AsfTestEnd::Finished},
                                         SeekCase{"ByScanning", AsfTestEnd::Unfinished}),
                         [](const testing::TestParamInfo<SeekCase>& info) { return info.param.name; });

// A copy cut anywhere holds exactly the objects whose every byte lies in a complete packet.
TEST(AsfTruncation, ReadsUpToTheLastCompletePacket)
{
    const uint32_t packetSize = 1000;
    const std::vector<AsfTestObject> objects = AsfTestObjects(30, true);
    for (AsfTestEnd end : {AsfTestEnd::Finished, AsfTestEnd::Unfinished})
    {
        const AsfTestFile file = BuildAsfTestFile(objects, packetSize, true, true, end);
        CAsfReader whole;
        ASSERT_EQ(ReadBytes(file.bytes, whole), AsfReadStatus::Ok);
        const uint64_t dataEnd = file.firstPacket + file.packetCount * packetSize;
        const uint64_t cuts[] = {10,
                                 file.headerSize - 1,
                                 file.headerSize + 20,
                                 file.firstPacket + packetSize - 1,
                                 file.firstPacket + packetSize,
                                 file.firstPacket + packetSize * 3 + 1,
                                 file.firstPacket + packetSize * 7 + 500,
                                 dataEnd - 1,
                                 dataEnd + 10};
        for (uint64_t cut : cuts)
        {
            SCOPED_TRACE("cut at " + std::to_string(cut) + (end == AsfTestEnd::Finished ? " finished" : " unfinished"));
            const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.begin() + cut);
            // Rounds the cut down to a packet's end: 3001 bytes past firstPacket count as 3000. A
            // cut before the first packet is handled apart, as the unsigned subtraction would
            // wrap.
            const uint64_t complete =
                cut < file.firstPacket ? 0 : file.firstPacket + (cut - file.firstPacket) / packetSize * packetSize;
            CAsfReader reader;
            const AsfReadStatus status = ReadBytes(bytes, reader);
            size_t expectedTotal = 0;
            for (size_t s = 0; s < whole.Streams().size(); s++)
            {
                std::vector<AsfSample> expected;
                for (const AsfSample& sample : whole.Streams()[s].samples)
                {
                    // Fragments lie in file order, so if the last one ends inside the complete
                    // packets, the others do too.
                    const AsfFragment& last = sample.fragments.back();
                    if (last.position + last.size <= complete)
                    {
                        expected.push_back(sample);
                    }
                }
                expectedTotal += expected.size();
                // The test does not ask whether a stream with no complete object is still listed.
                if (status != AsfReadStatus::Ok || expected.empty())
                {
                    continue;
                }
                ASSERT_LT(s, reader.Streams().size());
                const std::vector<AsfSample>& found = reader.Streams()[s].samples;
                ASSERT_EQ(found.size(), expected.size()) << "stream " << s;
                for (size_t i = 0; i < found.size(); i++)
                {
                    EXPECT_EQ(AsfSampleBytes(bytes, found[i]), AsfSampleBytes(file.bytes, expected[i]));
                    EXPECT_EQ(found[i].time, expected[i].time);
                }
            }
            // A read has to be Ok exactly when a whole object survives. One complete packet is not
            // enough here: the first object is a key frame of 2600 bytes, so the cut after 1000
            // bytes of packets has to fail.
            EXPECT_EQ(status == AsfReadStatus::Ok, expectedTotal != 0);
        }
    }
}

struct DamageCase
{
    const char* name;
    // Where the patch goes: relative to the file start, a stream properties object or the first
    // packet.
    enum Base
    {
        File,
        Stream0,
        Stream1,
        DataObject,
        Packet,
    } base;
    uint64_t offset;
    uint32_t value;
    // Bytes patched: 1, 2 or 4.
    int width;
    AsfReadStatus expected;
};

// The offsets are those of the fields as the toolkit's writer lays them out; the file properties
// object, for one, starts at 30, behind the header object. If that layout changes, a patch lands
// on another field and a row may still pass for the wrong reason. PacketSizesDiffer lowers one of
// the two packet size fields to 999 and leaves the other at 1000.
const DamageCase kDamage[] = {
    {"NoHeaderObject", DamageCase::File, 0, 0, 1, AsfReadStatus::NotAsf},
    {"HeaderSizeTooSmall", DamageCase::File, 16, 8, 4, AsfReadStatus::Damaged},
    {"HeaderSizePastFile", DamageCase::File, 16, 0x7FFFFFFF, 4, AsfReadStatus::Damaged},
    {"HugeObjectCount", DamageCase::File, 24, 0xFFFFFFFF, 4, AsfReadStatus::Damaged},
    {"FilePropertiesSizeZero", DamageCase::File, 30 + 16, 0, 4, AsfReadStatus::Damaged},
    {"FilePropertiesPastHeader", DamageCase::File, 30 + 16, 0x7FFFFFFF, 4, AsfReadStatus::Damaged},
    {"PacketSizesDiffer", DamageCase::File, 30 + 92, 999, 4, AsfReadStatus::Damaged},
    {"HugePacketSize", DamageCase::File, 30 + 92, 0x7FFFFFFF, 4, AsfReadStatus::Damaged},
    {"StreamSizePastHeader", DamageCase::Stream0, 16, 0x7FFFFFFF, 4, AsfReadStatus::Damaged},
    {"StreamNumberZero", DamageCase::Stream0, 72, 0, 2, AsfReadStatus::Damaged},
    {"StreamNumberTwice", DamageCase::Stream1, 72, 1, 2, AsfReadStatus::Damaged},
    {"TypeDataPastObject", DamageCase::Stream0, 64, 0xFFFFFFF0, 4, AsfReadStatus::Damaged},
    {"BitmapHeaderPastTypeData", DamageCase::Stream0, 78 + 9, 0xFFFF, 2, AsfReadStatus::Damaged},
    {"BitmapHeaderTooShort", DamageCase::Stream0, 78 + 9, 12, 2, AsfReadStatus::Damaged},
    {"WaveExtraPastTypeData", DamageCase::Stream1, 78 + 16, 0xFFFF, 2, AsfReadStatus::Damaged},
    {"NoDataObject", DamageCase::DataObject, 0, 0, 4, AsfReadStatus::Damaged},
    {"PacketCountsDiffer", DamageCase::DataObject, 40, 0x7FFFFFFF, 4, AsfReadStatus::Damaged},
    {"DataSizeBelowPackets", DamageCase::DataObject, 16, 60, 4, AsfReadStatus::Damaged},
    {"PaddingPastPacket", DamageCase::Packet, 5, 0xFFFF, 2, AsfReadStatus::Damaged},
    {"NoPayloads", DamageCase::Packet, 13, 0x80, 1, AsfReadStatus::Damaged},
    {"UndeclaredStream", DamageCase::Packet, 14, 5, 1, AsfReadStatus::Damaged},
    {"FragmentOutOfOrder", DamageCase::Packet, 16, 5, 4, AsfReadStatus::Damaged},
    {"CompressedPayloads", DamageCase::Packet, 20, 1, 1, AsfReadStatus::Damaged},
    {"HugeObject", DamageCase::Packet, 21, 0x7FFFFFFF, 4, AsfReadStatus::Damaged},
    {"PayloadPastPacket", DamageCase::Packet, 29, 0xFFFF, 2, AsfReadStatus::Damaged},
};

class AsfDamage : public testing::TestWithParam<DamageCase>
{
};

TEST_P(AsfDamage, FailsCleanly)
{
    const DamageCase& c = GetParam();
    AsfTestFile file = BuildAsfTestFile(AsfTestObjects(12, true), 1000, true, true, AsfTestEnd::Finished);
    // Listed in the order of DamageCase::Base, whose value is the index. The data object follows
    // the header at once, so it starts at headerSize.
    const uint64_t bases[] = {0, file.streamObjects[0], file.streamObjects[1], file.headerSize, file.firstPacket};
    const uint64_t at = bases[c.base] + c.offset;
    for (int i = 0; i < c.width; i++)
    {
        // ASF fields are little-endian, so the low byte goes first: 999 in four bytes is E7 03 00
        // 00.
        file.bytes[at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    }
    // An exact-size copy, so that a read past the end shows under the sanitizers.
    const std::vector<uint8_t> bytes = file.bytes;
    CAsfReader reader;
    EXPECT_EQ(ReadBytes(bytes, reader), c.expected);
    // Damage in the first packet is met after the header's streams have been read, so the reader
    // has to drop them again.
    EXPECT_TRUE(reader.Streams().empty());
}

INSTANTIATE_TEST_SUITE_P(Headers, AsfDamage, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

} // namespace
