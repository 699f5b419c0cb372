// The ASF mux through real graphs, read back by the independent ASF checker and by the
// toolkit's own ASF reader: every sample becomes one whole object with its time and key flag,
// format blocks are stored whole, a pre-allocated target is overwritten and cut, and a full disk
// leaves a finished file of every packet written before the failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AviTestPlans.h"
#include "AsfLayout.h"
#include "CAsfFileWriter.h"
#include "CAsfMux.h"
#include "CAsfReader.h"
#include "CAviMemorySource.h"
#include "ComApartment.h"
#include "ScopedEnvironment.h"
#include "SmallDisk.h"
#include "TempPath.h"
#include "TestAsfParser.h"
#include "TestGraphPins.h"

namespace {

const HRESULT kAsfDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
// A codec's tail after the bitmap header and a codec's whole wave format block.
const ULONG kVideoTail = 12;
const ULONG kSoundFormatSize = 124;

HRESULT RecordAsf(const std::vector<TestStreamPlan>& plans, const std::wstring& path)
{
    ComPtr<IBaseFilter> mux;
    const HRESULT hr = CreateFilter(CAsfMux::CreateInstance, mux);
    if (FAILED(hr))
    {
        return hr;
    }
    return RecordPlans(mux.Get(), plans, path);
}

// Frames with a 12-byte codec tail behind the VIDEOINFOHEADER.
TestStreamPlan TailedVideoPlan(int frames)
{
    TestStreamPlan plan = CodedVideoPlan(frames);
    BYTE* format = plan.type.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) + kVideoTail);
    for (ULONG i = 0; i < kVideoTail; i++)
    {
        format[sizeof(VIDEOINFOHEADER) + i] = static_cast<BYTE>(0xC0 + i);
    }
    return plan;
}

// The PCM plan's samples under a 124-byte wave format of another tag, as a speech codec's is.
TestStreamPlan CodecSoundPlan(int samples)
{
    TestStreamPlan plan = PcmPlan(samples);
    BYTE* format = plan.type.ReallocFormatBuffer(kSoundFormatSize);
    WAVEFORMATEX* wfx = reinterpret_cast<WAVEFORMATEX*>(format);
    wfx->wFormatTag = 0x7A21;
    wfx->cbSize = static_cast<WORD>(kSoundFormatSize - sizeof(WAVEFORMATEX));
    for (ULONG i = sizeof(WAVEFORMATEX); i < kSoundFormatSize; i++)
    {
        format[i] = static_cast<BYTE>(i * 5);
    }
    return plan;
}

std::vector<uint8_t> VideoBlock(const CMediaType& mt)
{
    const BYTE* header = mt.Format() + offsetof(VIDEOINFOHEADER, bmiHeader);
    std::vector<uint8_t> block(header, header + sizeof(BITMAPINFOHEADER));
    block.insert(block.end(), mt.Format() + sizeof(VIDEOINFOHEADER), mt.Format() + mt.FormatLength());
    return block;
}

void ExpectVideoObjects(const ParsedAsfStream& stream, int frames)
{
    ASSERT_EQ(stream.objects.size(), static_cast<size_t>(frames));
    for (int n = 0; n < frames; n++)
    {
        const ParsedAsfObject& object = stream.objects[n];
        ASSERT_EQ(object.data.size(), static_cast<size_t>(CodedFrameSize(n))) << n;
        int wrong = 0;
        for (long i = 0; i < CodedFrameSize(n); i++)
        {
            wrong += object.data[i] != CodedFrameByte(n, i);
        }
        EXPECT_EQ(wrong, 0) << "frame " << n;
        EXPECT_EQ(object.key, n % 5 == 0) << n;
        EXPECT_EQ(object.timeMs, static_cast<uint32_t>(n * kFrameTime / kAsfTicksPerMs)) << n;
    }
}

void ExpectSoundObjects(const ParsedAsfStream& stream, int samples)
{
    ASSERT_EQ(stream.objects.size(), static_cast<size_t>(samples));
    for (int n = 0; n < samples; n++)
    {
        const ParsedAsfObject& object = stream.objects[n];
        ASSERT_EQ(object.data.size(), static_cast<size_t>(kPcmSampleBytes)) << n;
        int wrong = 0;
        for (long i = 0; i < kPcmSampleBytes; i++)
        {
            wrong += object.data[i] != static_cast<uint8_t>(n + i * 3);
        }
        EXPECT_EQ(wrong, 0) << "sound block " << n;
        EXPECT_TRUE(object.key) << n;
        EXPECT_EQ(object.timeMs, static_cast<uint32_t>(n * 100)) << n;
    }
}

// The file's structure as the checker sees it: one finished file with every packet walked.
void ExpectFinishedAsf(const ParsedAsf& asf, bool video)
{
    EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
    EXPECT_EQ(asf.packetSize, CAsfFileWriter::kPacketSize);
    EXPECT_GT(asf.packetCount, 0u);
    EXPECT_EQ(asf.packetsWalked, asf.packetCount);
    EXPECT_TRUE(asf.hasHeaderExtension);
    // Not broadcast; seekable with an index when there is video.
    EXPECT_EQ(asf.flags, video ? 2u : 0u);
    EXPECT_EQ(asf.indexPackets.empty(), !video);
    if (video)
    {
        EXPECT_EQ(asf.indexInterval, CAsfFileWriter::kIndexInterval);
        EXPECT_EQ(asf.indexPackets.size(), asf.playDuration / asf.indexInterval + 1);
    }
}

struct AsfMuxCase
{
    const char* name;
    int frames;
    int sounds;
    bool codecFormats;
};

TEST(AsfMux, WritesEverySampleWithItsTimeKeyFlagAndFormat)
{
    ComApartment com;
    const AsfMuxCase cases[] = {
        {"video only", 120, 0, false},
        {"video and sound", 50, 20, false},
        {"sound only", 0, 20, false},
        {"codec format blocks", 30, 10, true},
    };
    for (const AsfMuxCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<TestStreamPlan> plans;
        if (c.frames > 0)
        {
            plans.push_back(c.codecFormats ? TailedVideoPlan(c.frames) : CodedVideoPlan(c.frames));
        }
        if (c.sounds > 0)
        {
            plans.push_back(c.codecFormats ? CodecSoundPlan(c.sounds) : PcmPlan(c.sounds));
        }
        TempPath file(L"mux.asf");
        ASSERT_HRESULT_SUCCEEDED(RecordAsf(plans, file.Path()));
        ParsedAsf asf;
        ASSERT_TRUE(ParseAsfFile(file.Path(), asf));
        ExpectFinishedAsf(asf, c.frames > 0);
        EXPECT_EQ(asf.fileSize, static_cast<uint64_t>(file.Size()));
        ASSERT_EQ(asf.streams.size(), plans.size());
        size_t next = 0;
        uint64_t end = 0;
        if (c.frames > 0)
        {
            const ParsedAsfStream& video = asf.streams[next];
            EXPECT_TRUE(video.video);
            EXPECT_EQ(video.number, next + 1);
            EXPECT_EQ(video.width, 64u);
            EXPECT_EQ(video.height, 48u);
            EXPECT_EQ(video.format, VideoBlock(plans[next].type));
            ExpectVideoObjects(video, c.frames);
            end = std::max<uint64_t>(end, c.frames * kFrameTime);
            ++next;
        }
        if (c.sounds > 0)
        {
            const ParsedAsfStream& sound = asf.streams[next];
            EXPECT_FALSE(sound.video);
            EXPECT_EQ(sound.number, next + 1);
            const CMediaType& mt = plans[next].type;
            EXPECT_EQ(sound.format, std::vector<uint8_t>(mt.Format(), mt.Format() + mt.FormatLength()));
            ExpectSoundObjects(sound, c.sounds);
            end = std::max<uint64_t>(end, c.sounds * 1000000ull);
        }
        EXPECT_EQ(asf.playDuration, end);

        // The toolkit's reader finds the same objects.
        CAviMemorySource source(asf.bytes.data(), asf.bytes.size());
        CAsfReader reader;
        ASSERT_EQ(reader.Read(source), AsfReadStatus::Ok);
        ASSERT_EQ(reader.Streams().size(), asf.streams.size());
        EXPECT_EQ(reader.Duration(), end);
        for (size_t s = 0; s < asf.streams.size(); s++)
        {
            EXPECT_EQ(reader.Streams()[s].samples.size(), asf.streams[s].objects.size()) << "stream " << s;
        }
    }
}

TEST(AsfMux, OverwritesAPreallocatedTargetAndCutsIt)
{
    ComApartment com;
    TempPath file(L"preallocated.asf");
    {
        HANDLE h = CreateFileW(file.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const std::vector<uint8_t> junk(3 << 20, 0xEE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(h, junk.data(), static_cast<DWORD>(junk.size()), &written, NULL));
        CloseHandle(h);
    }
    ASSERT_HRESULT_SUCCEEDED(RecordAsf({CodedVideoPlan(60), PcmPlan(20)}, file.Path()));
    ParsedAsf asf;
    ASSERT_TRUE(ParseAsfFile(file.Path(), asf));
    ExpectFinishedAsf(asf, true);
    EXPECT_LT(file.Size(), 1 << 20);
    ASSERT_EQ(asf.streams.size(), 2u);
    ExpectVideoObjects(asf.streams[0], 60);
    ExpectSoundObjects(asf.streams[1], 20);
}

struct AsfRoomCase
{
    const char* when;
    bool sound;
    const wchar_t* room;
    uint64_t roomBytes;
};

// The file as the toolkit's reader takes it: every object the checker found.
void ExpectReaderTakesTheFile(const ParsedAsf& asf)
{
    CAviMemorySource source(asf.bytes.data(), asf.bytes.size());
    CAsfReader reader;
    ASSERT_EQ(reader.Read(source), AsfReadStatus::Ok);
    ASSERT_EQ(reader.Streams().size(), asf.streams.size());
    for (size_t s = 0; s < asf.streams.size(); s++)
    {
        EXPECT_EQ(reader.Streams()[s].samples.size(), asf.streams[s].objects.size()) << "stream " << s;
    }
}

// A recording cut short by a full disk: a finished file of whole objects, each stream a prefix
// of what was sent, and nothing that fitted dropped.
TEST(AsfMux, FullDiskKeepsEveryPacketWrittenBeforeTheFailure)
{
    ComApartment com;
    const AsfRoomCase cases[] = {
        {"when finishing", false, L"60000", 60000},
        {"while recording, with sound", true, L"1300000", 1300000},
    };
    for (const AsfRoomCase& c : cases)
    {
        SCOPED_TRACE(c.when);
        ScopedEnvironment room(L"VEXORA_FILE_ROOM_BYTES", c.room);
        TempPath file(L"full.asf");
        std::vector<TestStreamPlan> plans = {CodedVideoPlan(c.sound ? 1000 : 300)};
        if (c.sound)
        {
            plans.push_back(PcmPlan(400));
        }
        EXPECT_EQ(RecordAsf(plans, file.Path()), kAsfDiskFull);
        const uint64_t size = static_cast<uint64_t>(file.Size());
        EXPECT_LE(size, c.roomBytes);
        ParsedAsf asf;
        ASSERT_TRUE(ParseAsfFile(file.Path(), asf));
        ExpectFinishedAsf(asf, true);
        // One more packet and its index entries would not have fitted.
        EXPECT_GT(size + CAsfFileWriter::kPacketSize + 6 * 2, c.roomBytes);
        ASSERT_EQ(asf.streams.size(), plans.size());
        const int frames = static_cast<int>(asf.streams[0].objects.size());
        EXPECT_GT(frames, 0);
        ExpectVideoObjects(asf.streams[0], frames);
        if (c.sound)
        {
            const int sounds = static_cast<int>(asf.streams[1].objects.size());
            EXPECT_GT(sounds, 0);
            ExpectSoundObjects(asf.streams[1], sounds);
        }
    }
}

// The session's 2 MB file system filled by 2.3 MB of frames and sound: the write that finds no
// room fails with the disk-full error, and the file left is a finished one of whole packets
// that fills the disk up to the next packet, its objects a prefix of what was sent.
TEST(AsfMux, RealFullFileSystemEndsTheFileAtItsLastWholePacket)
{
    const std::wstring folder = SmallDiskFolder();
    if (folder.empty())
    {
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    }
    ComApartment com;
    const ULONGLONG freeBefore = FreeBytes(folder);
    ASSERT_GT(freeBefore, 0u);
    const std::wstring path = folder + L"\\full.asf";
    EXPECT_EQ(RecordAsf({CodedVideoPlan(1000), PcmPlan(400)}, path), kAsfDiskFull);
    ParsedAsf asf;
    ASSERT_TRUE(ParseAsfFile(path, asf));
    ExpectFinishedAsf(asf, true);
    EXPECT_GT(asf.bytes.size() + 64 * 1024ull, freeBefore);
    ASSERT_EQ(asf.streams.size(), 2u);
    const int frames = static_cast<int>(asf.streams[0].objects.size());
    const int sounds = static_cast<int>(asf.streams[1].objects.size());
    EXPECT_GT(frames, 0);
    EXPECT_GT(sounds, 0);
    ExpectVideoObjects(asf.streams[0], frames);
    ExpectSoundObjects(asf.streams[1], sounds);
    ExpectReaderTakesTheFile(asf);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_EQ(FreeBytes(folder), freeBefore);
}

} // namespace
