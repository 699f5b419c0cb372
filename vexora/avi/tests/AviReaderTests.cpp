// The toolkit's AVI reader over files built in memory: every frame of every RIFF chunk comes
// back in order with its key flag from each kind of index, damaged files open with what is
// readable or fail cleanly, and no cut of a file makes the reader read outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AviTestFile.h"
#include "CAviMemorySource.h"
#include "CAviReader.h"

namespace {

AviReadStatus ReadBytes(const std::vector<uint8_t>& bytes, CAviReader& reader)
{
    CAviMemorySource source(bytes.data(), bytes.size());
    return reader.Read(source);
}

// The frames of one stream as the reader found them: contents and key flags.
void ExpectStream(const std::vector<uint8_t>& bytes, const AviStream& stream, const std::vector<AviTestFrame>& frames,
                  uint32_t index, bool keyFlagsKnown, size_t count)
{
    size_t found = 0;
    for (const AviTestFrame& frame : frames)
    {
        if (frame.stream != index || frame.paletteChange || found >= count)
        {
            continue;
        }
        ASSERT_LT(found, stream.chunks.size());
        const AviChunk& chunk = stream.chunks[found];
        ASSERT_LE(chunk.position + chunk.size, bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + chunk.position, bytes.begin() + chunk.position + chunk.size),
                  frame.data)
            << "stream " << index << " chunk " << found;
        EXPECT_EQ(chunk.key, keyFlagsKnown ? frame.key : true) << "stream " << index << " chunk " << found;
        ++found;
    }
    EXPECT_EQ(stream.chunks.size(), count);
}

struct LayoutCase
{
    const char* name;
    AviTestIndex index;
    size_t framesPerRiff;
    AviIndexKind expected;
};

const LayoutCase kLayouts[] = {
    {"OpenDmlOneRiff", AviTestIndex::OpenDml, 0, AviIndexKind::OpenDml},
    {"OpenDmlFourRiffs", AviTestIndex::OpenDml, 6, AviIndexKind::OpenDml},
    {"LegacyOneRiff", AviTestIndex::Legacy, 0, AviIndexKind::Legacy},
    // 'idx1' covers only the first RIFF chunk: the lists are walked instead.
    {"LegacyThreeRiffs", AviTestIndex::Legacy, 8, AviIndexKind::Walk},
    {"NoIndex", AviTestIndex::None, 0, AviIndexKind::Walk},
    {"NoIndexThreeRiffs", AviTestIndex::None, 8, AviIndexKind::Walk},
};

class AviReaderLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(AviReaderLayoutTest, GivesEveryFrameInOrderWithItsKeyFlag)
{
    const LayoutCase& layout = GetParam();
    const std::vector<AviTestFrame> frames = AviTestFrames(12);
    const AviTestFile file = BuildAviTestFile(frames, layout.index, layout.framesPerRiff);
    CAviReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AviReadStatus::Ok);
    EXPECT_EQ(reader.IndexKind(), layout.expected);
    ASSERT_EQ(reader.Streams().size(), 2u);
    const AviStream& video = reader.Streams()[0];
    EXPECT_EQ(video.type, 0x73646976u);    // 'vids'
    EXPECT_EQ(video.handler, 0x5243534Bu); // 'KSCR'
    EXPECT_EQ(video.rate, 15u);
    EXPECT_EQ(video.format.size(), 40u);
    EXPECT_EQ(reader.Streams()[1].sampleSize, 1u);
    EXPECT_EQ(reader.Streams()[1].format.size(), 18u);
    const bool keyFlagsKnown = layout.expected != AviIndexKind::Walk;
    ExpectStream(file.bytes, video, frames, 0, keyFlagsKnown, 12);
    ExpectStream(file.bytes, reader.Streams()[1], frames, 1, keyFlagsKnown, 12);
    EXPECT_EQ(video.keyFlagsKnown, keyFlagsKnown);
}

// Palette changes, one before the first frame and one between two frames of the video stream, are
// not its frames, in the lists, in 'idx1' and beside an OpenDML index alike: the stream keeps its
// 12 frames. Each change is placed before the frames after it, its data where the chunk holds it:
// from the lists and 'idx1', and beside OpenDML indexes, which hold frames alone, from the lists.
TEST_P(AviReaderLayoutTest, PaletteChangesAreNotFramesAndArePlacedBeforeTheFramesAfterThem)
{
    const LayoutCase& layout = GetParam();
    std::vector<AviTestFrame> frames = AviTestFrames(12);
    // Six entries in, after three video frames and their sound.
    frames.insert(frames.begin() + 6, AviTestPaletteChange());
    frames.insert(frames.begin(), AviTestPaletteChange());
    const AviTestFile file = BuildAviTestFile(frames, layout.index, layout.framesPerRiff);
    CAviReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AviReadStatus::Ok);
    EXPECT_EQ(reader.IndexKind(), layout.expected);
    ASSERT_EQ(reader.Streams().size(), 2u);
    const bool keyFlagsKnown = layout.expected != AviIndexKind::Walk;
    ExpectStream(file.bytes, reader.Streams()[0], frames, 0, keyFlagsKnown, 12);
    ExpectStream(file.bytes, reader.Streams()[1], frames, 1, keyFlagsKnown, 12);
    EXPECT_TRUE(reader.Streams()[1].paletteChanges.empty());
    const std::vector<AviPaletteChange>& changes = reader.Streams()[0].paletteChanges;
    ASSERT_EQ(changes.size(), 2u);
    const std::vector<uint8_t> data = AviTestPaletteChange().data;
    const uint64_t before[] = {0, 3};
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].frame, before[i]);
        ASSERT_EQ(changes[i].size, data.size());
        ASSERT_LE(changes[i].position + changes[i].size, file.bytes.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), file.bytes.begin() + changes[i].position));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AviReaderLayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A damaged file: how it is damaged, and how many video frames must still be read.
struct DamageCase
{
    const char* name;
    AviTestIndex index;
    void (*damage)(AviTestFile& file);
    AviReadStatus status;
    size_t videoFrames;
};

const DamageCase kDamages[] = {
    {"StandardIndexEntryPastTheEnd", AviTestIndex::OpenDml,
     [](AviTestFile& file) { PatchU32(file.bytes, file.standardIndexes[0] + 8 + 24, 0xFFFFFFF0u); }, AviReadStatus::Ok,
     12},
    {"SuperIndexPastTheEnd", AviTestIndex::OpenDml,
     [](AviTestFile& file) { PatchU32(file.bytes, file.firstSuperEntry + 4, 0x7FFFFFFFu); }, AviReadStatus::Ok, 12},
    {"LegacyIndexPastTheEnd", AviTestIndex::Legacy,
     [](AviTestFile& file) { PatchU32(file.bytes, file.bytes.size() - 4, 0xFFFFFFF0u); }, AviReadStatus::Ok, 12},
    {"ChunkSizePastTheEnd", AviTestIndex::None,
     [](AviTestFile& file) { PatchU32(file.bytes, file.chunkHeaders[file.chunkHeaders.size() - 2] + 4, 0x7FFFFFF0u); },
     AviReadStatus::Ok, 11},
    // The last RIFF chunk's 'ix##' is lost with the cut: its super index entry points past the end.
    {"CutInsideTheLastChunk", AviTestIndex::OpenDml,
     [](AviTestFile& file) { file.bytes.resize(file.chunkHeaders[file.chunkHeaders.size() - 2] + 8 + 3); },
     AviReadStatus::Ok, 11},
    {"RiffSizePastTheEnd", AviTestIndex::OpenDml, [](AviTestFile& file) { PatchU32(file.bytes, 4, 0xFFFFFFF0u); },
     AviReadStatus::Ok, 12},
    {"CutInsideTheHeader", AviTestIndex::OpenDml, [](AviTestFile& file) { file.bytes.resize(40); },
     AviReadStatus::NothingReadable, 0},
    {"NotRiff", AviTestIndex::OpenDml, [](AviTestFile& file) { PatchU32(file.bytes, 0, 0x46464952u ^ 1); },
     AviReadStatus::NotAvi, 0},
    {"WaveFile", AviTestIndex::OpenDml, [](AviTestFile& file) { PatchU32(file.bytes, 8, 0x45564157u); },
     AviReadStatus::NotAvi, 0},
    {"Empty", AviTestIndex::OpenDml, [](AviTestFile& file) { file.bytes.clear(); }, AviReadStatus::NotAvi, 0},
};

class AviReaderDamageTest : public testing::TestWithParam<DamageCase>
{
};

TEST_P(AviReaderDamageTest, OpensWithWhatIsReadableOrFailsCleanly)
{
    const DamageCase& damage = GetParam();
    const std::vector<AviTestFrame> frames = AviTestFrames(12);
    AviTestFile file = BuildAviTestFile(frames, damage.index, damage.index == AviTestIndex::Legacy ? 0 : 8);
    damage.damage(file);
    CAviReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), damage.status);
    if (damage.status != AviReadStatus::Ok)
    {
        return;
    }
    ASSERT_FALSE(reader.Streams().empty());
    ExpectStream(file.bytes, reader.Streams()[0], frames, 0, reader.IndexKind() != AviIndexKind::Walk,
                 damage.videoFrames);
}

INSTANTIATE_TEST_SUITE_P(Damages, AviReaderDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(AviReaderTest, FileWithEmptyMoviListHasNothingReadable)
{
    for (AviTestIndex index : {AviTestIndex::OpenDml, AviTestIndex::Legacy, AviTestIndex::None})
    {
        const AviTestFile file = BuildAviTestFile({}, index, 0);
        CAviReader reader;
        EXPECT_EQ(ReadBytes(file.bytes, reader), AviReadStatus::NothingReadable) << static_cast<int>(index);
    }
}

// Every cut of a file, at every byte: the reader never reports a chunk outside what is left,
// and a cut past the header keeps every chunk before the cut.
TEST(AviReaderTest, EveryCutStaysInsideTheFile)
{
    const std::vector<AviTestFrame> frames = AviTestFrames(6);
    for (AviTestIndex index : {AviTestIndex::OpenDml, AviTestIndex::Legacy, AviTestIndex::None})
    {
        const AviTestFile file = BuildAviTestFile(frames, index, 4);
        for (size_t cut = 0; cut <= file.bytes.size(); ++cut)
        {
            const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.begin() + cut);
            CAviReader reader;
            if (ReadBytes(bytes, reader) != AviReadStatus::Ok)
            {
                continue;
            }
            size_t whole = 0;
            for (uint64_t header : file.chunkHeaders)
            {
                whole += header + 8 + 16 <= cut ? 1 : 0;
            }
            size_t total = 0;
            for (const AviStream& stream : reader.Streams())
            {
                for (const AviChunk& chunk : stream.chunks)
                {
                    ASSERT_LE(chunk.position + chunk.size, cut) << "cut at " << cut;
                }
                total += stream.chunks.size();
            }
            EXPECT_GE(total, whole) << "cut at " << cut << " index " << static_cast<int>(index);
        }
    }
}

// Every entry of stream 0's super index names the first RIFF chunk's 'ix00': its chunks are taken
// once, not once for each entry (memory and time would otherwise grow with the square of the file).
TEST(AviReaderTest, SuperIndexEntriesNamingOneIndexTakeItsChunksOnce)
{
    const std::vector<AviTestFrame> frames = AviTestFrames(12);
    AviTestFile file = BuildAviTestFile(frames, AviTestIndex::OpenDml, 8);
    const uint64_t first = file.standardIndexes[0];
    for (uint64_t entry = 1; entry < 3; ++entry)
    {
        PatchU32(file.bytes, file.firstSuperEntry + 16 * entry, static_cast<uint32_t>(first));
    }
    const uint32_t indexed = file.bytes[first + 12] | file.bytes[first + 13] << 8;
    ASSERT_GT(indexed, 0u);
    CAviReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AviReadStatus::Ok);
    ASSERT_EQ(reader.IndexKind(), AviIndexKind::OpenDml);
    ExpectStream(file.bytes, reader.Streams()[0], frames, 0, true, indexed);
}

// An OpenDML index whose chunks are palette changes ('00pc' in stream 0's 'indx' and 'ix00's) is no
// index of the stream's frames: the frames come from the lists.
TEST(AviReaderTest, IndexOfPaletteChangesIsNotTakenForFrames)
{
    const std::vector<AviTestFrame> frames = AviTestFrames(12);
    AviTestFile file = BuildAviTestFile(frames, AviTestIndex::OpenDml, 8);
    const uint32_t changes = 0x63703030; // '00pc'
    // The chunk id after the super index's fixed fields, 16 bytes before its first entry; an
    // 'ix##' has it 8 bytes into its data. Stream 0's 'ix00' comes first in each RIFF chunk.
    PatchU32(file.bytes, file.firstSuperEntry - 16, changes);
    for (size_t i = 0; i < file.standardIndexes.size(); i += 2)
    {
        PatchU32(file.bytes, file.standardIndexes[i] + 16, changes);
    }
    CAviReader reader;
    ASSERT_EQ(ReadBytes(file.bytes, reader), AviReadStatus::Ok);
    EXPECT_EQ(reader.IndexKind(), AviIndexKind::Walk);
    ExpectStream(file.bytes, reader.Streams()[0], frames, 0, false, 12);
}

} // namespace
