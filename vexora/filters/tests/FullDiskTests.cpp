// Writers that run out of room while recording or finishing: the file is closed as a valid file
// holding every chunk written completely before the failure, and the write error is reported.
// The room is capped through the file output's own seam (VEXORA_FILE_ROOM_BYTES) and, where the
// test session has one, by a real full file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AviTestPlans.h"
#include "CAviFileWriter.h"
#include "ComApartment.h"
#include "ScopedEnvironment.h"
#include "SmallDisk.h"
#include "TempPath.h"

namespace {

const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

// The stream holds samples 0 .. n - 1 of PcmPlan, one chunk each, byte for byte.
void ExpectPcmPrefix(const ParsedAvi& avi, size_t stream)
{
    const ParsedStream& s = avi.streams[stream];
    for (size_t n = 0; n < s.indexed.size(); n++)
    {
        const ParsedChunkRef& c = s.indexed[n];
        ASSERT_EQ(c.size, static_cast<uint32_t>(kPcmSampleBytes)) << n;
        int wrong = 0;
        for (long i = 0; i < kPcmSampleBytes; i++)
        {
            wrong += avi.bytes[c.dataOffset + i] != static_cast<uint8_t>(n + i * 3);
        }
        EXPECT_EQ(wrong, 0) << "sound block " << n;
    }
}

// A recording cut short by a full disk: a consistent file of the frames (and sound blocks)
// before the failure, every one whole, and nothing else.
void ExpectKeptPrefix(const std::wstring& path, uint64_t split, bool sound)
{
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(path, avi));
    ExpectConsistentAvi(avi, split);
    ASSERT_EQ(avi.streams.size(), sound ? 2u : 1u);
    const ParsedStream& video = avi.streams[0];
    const int frames = static_cast<int>(video.indexed.size());
    EXPECT_GT(frames, 0);
    ExpectCodedFrames(avi, 0, frames);
    EXPECT_EQ(video.length, static_cast<uint32_t>(frames));
    EXPECT_EQ(avi.odmlTotalFrames, static_cast<uint32_t>(frames));
    if (sound)
    {
        EXPECT_GT(avi.streams[1].indexed.size(), 0u);
        ExpectPcmPrefix(avi, 1);
    }
}

struct RoomCase
{
    const char* when;
    bool sound;
    const wchar_t* split;
    uint64_t splitBytes;
    const wchar_t* room;
    uint64_t roomBytes;
};

TEST(FullDisk, FileKeepsEveryChunkWrittenBeforeTheFailure)
{
    ComApartment com;
    // 300 coded frames take about 170 KB and stay in the output's buffer until the file is
    // finished; a thousand frames with 40 s of sound take 2.3 MB and flush while recording.
    const RoomCase cases[] = {
        {"when finishing", false, NULL, CAviFileWriter::kDefaultRiffSplitSize, L"60000", 60000},
        {"closing a RIFF chunk", false, L"16384", 16384, L"100000", 100000},
        {"while recording, with sound", true, NULL, CAviFileWriter::kDefaultRiffSplitSize, L"1300000", 1300000},
        {"with sound, across RIFF chunks", true, L"65536", 65536, L"700000", 700000},
    };
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(c.when);
        ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", c.split);
        ScopedEnvironment room(L"VEXORA_FILE_ROOM_BYTES", c.room);
        TempPath file(L"full.avi");
        std::vector<TestStreamPlan> plans = {CodedVideoPlan(c.sound ? 1000 : 300)};
        if (c.sound)
        {
            plans.push_back(PcmPlan(400));
        }
        EXPECT_EQ(RecordAvi(plans, file.Path()), kDiskFull);
        const uint64_t size = static_cast<uint64_t>(file.Size());
        EXPECT_LE(size, c.roomBytes);
        // The next chunk (with its index entries, a new RIFF chunk's header and a standard
        // index) would not have fitted: nothing that fitted was dropped.
        const uint64_t largestChunk = c.sound ? kPcmSampleBytes : 1000;
        EXPECT_GT(size + 8 + largestChunk + 1 + 24 + 32 + 8 + 16, c.roomBytes);
        ExpectKeptPrefix(file.Path(), c.splitBytes, c.sound);
    }
}

TEST(FullDisk, RealFullFileSystemKeepsTheRecordingAndFreesNothingElse)
{
    const std::wstring folder = SmallDiskFolder();
    if (folder.empty())
    {
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    }
    ComApartment com;
    const ULONGLONG freeBefore = FreeBytes(folder);
    ASSERT_GT(freeBefore, 0u);
    const std::wstring path = folder + L"\\full.avi";
    // 2.3 MB of frames and sound on a 2 MB file system.
    EXPECT_EQ(RecordAvi({CodedVideoPlan(1000), PcmPlan(400)}, path), kDiskFull);
    ExpectKeptPrefix(path, CAviFileWriter::kDefaultRiffSplitSize, true);
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes));
    // The file fills the disk up to the next chunk: the room kept for the indexes is small.
    EXPECT_GT(attributes.nFileSizeLow + 64 * 1024ull, freeBefore);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_EQ(FreeBytes(folder), freeBefore);
}

} // namespace
