// Recording into ASF (target format 9) through the capture control: the screen alone, and the
// screen with IMA ADPCM sound from the null sink's monitor, each a complete file the independent
// ASF checker accepts, with the animation in its frames, read back by the toolkit's media
// information object with format value 2, the frame count and the duration.
#include <algorithm>
#include <cstring>

#include "CaptureTestSupport.h"
#include "SmallDisk.h"
#include "TestAsfParser.h"
#include "VexoraValues.h"

namespace {

const RECT kAsfRegion = {40, 40, 200, 160};
const long kAsfWidth = kAsfRegion.right - kAsfRegion.left;
const long kAsfHeight = kAsfRegion.bottom - kAsfRegion.top;
const uint16_t kImaAdpcmTag = 0x11;

// The animation step at the centre of an uncompressed 32-bit bottom-up frame, -1 for none.
int AsfFrameStep(const ParsedAsfObject& frame)
{
    const size_t offset = (static_cast<size_t>(kAsfHeight / 2) * kAsfWidth + kAsfWidth / 2) * 4;
    return frame.data.size() >= offset + 3 ? AnimationWindow::StepOfPixel(&frame.data[offset]) : -1;
}

uint16_t FormatWord(const std::vector<uint8_t>& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, &bytes[at], sizeof(value));
    return value;
}

class AsfRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenCapture(kAsfRegion, capture);
        ASSERT_TRUE(capture.control);
        ASSERT_HRESULT_SUCCEEDED(capture.control->put_TargetFormat(VexoraTargetAsf));
    }

    // Records until the control's recorded time (the video's) passes `seconds`, then checks
    // the completion and the file's structure.
    void Record(const TempPath& file, double seconds, ParsedAsf& asf)
    {
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= seconds; }, kCaptureWaitMs, true));
        StopCapture(capture.control.Get(), sink);
        ASSERT_EQ(sink.Received().back().code, 1u);
        EXPECT_EQ(sink.Received().back().value, 1) << "the recording did not complete";
        ASSERT_TRUE(ParseAsfFile(file.Path(), asf));
        EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
        EXPECT_EQ(asf.fileSize, static_cast<uint64_t>(file.Size()));
        EXPECT_GT(asf.packetCount, 0u);
        EXPECT_EQ(asf.packetsWalked, asf.packetCount);
        EXPECT_EQ(asf.dataPacketCount, asf.packetCount);
        ASSERT_GE(asf.streams.size(), 1u);
        const ParsedAsfStream& video = asf.streams[0];
        EXPECT_TRUE(video.video);
        EXPECT_EQ(video.width, static_cast<uint32_t>(kAsfWidth));
        EXPECT_EQ(video.height, static_cast<uint32_t>(kAsfHeight));
        ASSERT_GE(video.format.size(), sizeof(BITMAPINFOHEADER));
        EXPECT_FALSE(asf.indexPackets.empty()) << "no index of the key frames";
    }

    // The frames are the captured ones, each a whole picture of the running animation, and the
    // header's play duration is the control's.
    void ExpectAnimationFrames(const ParsedAsf& asf)
    {
        long captured = -1;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_CapturedFrames(&captured));
        const std::vector<ParsedAsfObject>& frames = asf.streams[0].objects;
        EXPECT_EQ(frames.size(), static_cast<size_t>(captured));
        std::vector<int> steps;
        for (const ParsedAsfObject& frame : frames)
        {
            ASSERT_EQ(frame.data.size(), static_cast<size_t>(kAsfWidth * kAsfHeight * 4));
            EXPECT_TRUE(frame.key) << "an uncompressed frame is a key frame";
            const int step = AsfFrameStep(frame);
            if (step >= 0)
            {
                steps.push_back(step);
            }
        }
        ASSERT_GE(steps.size(), frames.size() * 9 / 10) << "frames without the animation";
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        EXPECT_GE(steps.back() - steps.front(), 15);
        for (size_t i = 1; i < frames.size(); ++i)
        {
            EXPECT_GT(frames[i].timeMs, frames[i - 1].timeMs) << "frame " << i;
        }
        double duration = 0;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_Duration(&duration));
        EXPECT_NEAR(asf.playDuration / 1e7, duration, 0.15);
    }

    // The toolkit reads the file back: format value 2 with the frames and length of the file.
    void ExpectMediaInfo(const std::wstring& path, const ParsedAsf& asf)
    {
        ComPtr<IVexoraMediaInfo> info =
            CreateToolkitObject<IVexoraMediaInfo>(CLSID_VexoraMediaInfo, IID_IVexoraMediaInfo);
        ASSERT_TRUE(info);
        BSTR text = SysAllocString(path.c_str());
        const HRESULT opened = info->put_SourceFile(text);
        SysFreeString(text);
        ASSERT_HRESULT_SUCCEEDED(opened);
        long streams = 0;
        ASSERT_HRESULT_SUCCEEDED(info->get_StreamCount(&streams));
        EXPECT_EQ(streams, static_cast<long>(asf.streams.size()));
        ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(0));
        long value = -1;
        ASSERT_HRESULT_SUCCEEDED(info->get_FormatValue(&value));
        EXPECT_EQ(value, 2);
        ASSERT_HRESULT_SUCCEEDED(info->get_FrameCount(&value));
        EXPECT_EQ(value, static_cast<long>(asf.streams[0].objects.size()));
        ASSERT_HRESULT_SUCCEEDED(info->get_FrameWidth(&value));
        EXPECT_EQ(value, kAsfWidth);
        ASSERT_HRESULT_SUCCEEDED(info->get_FrameHeight(&value));
        EXPECT_EQ(value, kAsfHeight);
        double duration = 0;
        ASSERT_HRESULT_SUCCEEDED(info->get_Duration(&duration));
        EXPECT_NEAR(duration, asf.playDuration / 1e7, 0.3);
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kAsfRegion.left, kAsfRegion.top, kAsfWidth, kAsfHeight};
    ScreenCapture capture;
    NotificationSink sink;
};

} // namespace

TEST_F(AsfRecordingTest, ScreenAloneIsACompleteFileOfTheAnimation)
{
    TempPath file(L"screen.asf");
    ParsedAsf asf;
    Record(file, 2.0, asf);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(asf.streams.size(), 1u);
    ExpectAnimationFrames(asf);
    ExpectMediaInfo(file.Path(), asf);
}

TEST_F(AsfRecordingTest, ScreenWithImaAdpcmSoundFromTheNullSink)
{
    ASSERT_NO_FATAL_FAILURE(SelectSound(capture.control.Get(), kImaAdpcmMoniker));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_MasterStream(-1));
    TempPath file(L"screen_ima.asf");
    ParsedAsf asf;
    // The sound server starts its capture stream 0.2 to 2 s late: the recording runs until the
    // video's recorded time leaves the sound more than a second.
    Record(file, 3.5, asf);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(asf.streams.size(), 2u);
    ExpectAnimationFrames(asf);

    const ParsedAsfStream& sound = asf.streams[1];
    EXPECT_FALSE(sound.video);
    EXPECT_EQ(sound.number, 2u);
    // The whole wave format: WAVEFORMATEX and IMA ADPCM's samples per block.
    ASSERT_EQ(sound.format.size(), 20u);
    EXPECT_EQ(FormatWord(sound.format, 0), kImaAdpcmTag);
    EXPECT_EQ(FormatWord(sound.format, 16), 2u);
    const uint16_t blockAlign = FormatWord(sound.format, 12);
    ASSERT_GT(blockAlign, 0u);
    uint32_t avgBytesPerSec = 0;
    std::memcpy(&avgBytesPerSec, &sound.format[8], 4);
    ASSERT_GT(avgBytesPerSec, 0u);
    ASSERT_FALSE(sound.objects.empty());
    uint64_t bytes = 0;
    for (size_t i = 0; i < sound.objects.size(); ++i)
    {
        EXPECT_EQ(sound.objects[i].data.size() % blockAlign, 0u) << "sound object " << i;
        EXPECT_TRUE(sound.objects[i].key);
        if (i > 0)
        {
            EXPECT_GE(sound.objects[i].timeMs, sound.objects[i - 1].timeMs);
        }
        bytes += sound.objects[i].data.size();
    }
    const double soundSeconds = static_cast<double>(bytes) / avgBytesPerSec;
    const double videoSeconds = asf.playDuration / 1e7;
    EXPECT_GT(soundSeconds, 0.8);
    EXPECT_LE(soundSeconds, videoSeconds + 0.6);
    // The sound's last object ends within the file's play duration.
    EXPECT_LE(sound.objects.back().timeMs / 1000.0, videoSeconds + 0.6);
    ExpectMediaInfo(file.Path(), asf);
}

// A recording that fills the session's small file system ends with the capture error, as an
// AVI recording does, leaves a finished file of whole frames, and the control records again.
TEST_F(AsfRecordingTest, FullDiskEndsTheCaptureWithTheErrorAndKeepsWholeFrames)
{
    const std::wstring folder = SmallDiskFolder();
    if (folder.empty())
    {
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    }
    const ULONGLONG freeBefore = FreeBytes(folder);
    const std::wstring path = folder + L"\\full.asf";
    {
        // Uncompressed frames of 320 x 240: four fit in the room left, and the writer's buffer
        // fills while recording.
        const RECT large = {40, 40, 360, 280};
        SetCaptureRegion(capture.torvex.Get(), large);
        DiskFiller filler(folder, 1280 * 1024);
        StartCapture(capture.control.Get(), sink, path, 0);
        ASSERT_TRUE(sink.WaitFor(2, kCaptureWaitMs)) << "the full disk is not reported";
        ASSERT_NO_FATAL_FAILURE(ExpectEndedByFullDisk(capture.control.Get(), sink));
        ParsedAsf asf;
        ASSERT_TRUE(ParseAsfFile(path, asf));
        EXPECT_TRUE(asf.faults.empty()) << asf.faults.front();
        EXPECT_EQ(asf.packetsWalked, asf.packetCount);
        ASSERT_EQ(asf.streams.size(), 1u);
        EXPECT_GE(asf.streams[0].objects.size(), 1u) << "no frame kept";
        for (const ParsedAsfObject& frame : asf.streams[0].objects)
        {
            EXPECT_EQ(frame.data.size(), 320u * 240u * 4u);
        }
        EXPECT_TRUE(DeleteFileW(path.c_str()));
    }
    EXPECT_EQ(FreeBytes(folder), freeBefore) << "room still taken on the small disk";

    SetCaptureRegion(capture.torvex.Get(), kAsfRegion);
    sink.Clear();
    TempPath file(L"after_full.asf");
    ParsedAsf asf;
    Record(file, 1.0, asf);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(asf.streams[0].objects.size(), 0u);
}
