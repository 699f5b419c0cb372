// Recording through our screen codec: the KSCR encoder the models select by default writes the
// video stream, alone or beside IMA ADPCM or speech-coded sound, in one RIFF chunk or spread
// over several, and the screen decoder reads it back to the animation's pictures.
#include <algorithm>
#include <cstring>

#include "CaptureTestSupport.h"
#include "ScopedEnvironment.h"
#include "ScrKscrDecoding.h"
#include "TestAviParser.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};
const wchar_t kPalloxMoniker[] =
    L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";

class KscrRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
        ComPtr<IVexoraDeviceList> codecs;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(codecs.Receive()));
        ASSERT_HRESULT_SUCCEEDED(SelectByName(codecs.Get(), kPalloxMoniker));
    }

    // Records at least 25 frames and 3 s of the animation and reads the file back. The control
    // counts the video only: sound beside it, which the sound server starts up to two seconds
    // after the device opens, gets the recording's last second at least.
    void RecordAnimation(const TempPath& file, ParsedAvi& avi)
    {
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        EXPECT_TRUE(WaitUntil(
            [&] { return CapturedFrames(capture.control.Get()) >= 25 && RecordedTime(capture.control.Get()) >= 3.0; },
            kCaptureWaitMs, true));
        StopCapture(capture.control.Get(), sink);
        EXPECT_EQ(sink.Received().back().value, 1);
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
        ASSERT_GE(avi.streams.size(), 1u);
        const ParsedStream& video = avi.streams[0];
        EXPECT_EQ(video.handler, Fourcc("KSCR"));
        ASSERT_GE(video.format.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        memcpy(&header, video.format.data(), sizeof(header));
        EXPECT_EQ(header.biCompression, Fourcc("KSCR"));
        EXPECT_EQ(header.biWidth, kRegion.right - kRegion.left);
        EXPECT_EQ(header.biHeight, kRegion.bottom - kRegion.top);
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top};
    ScreenCapture capture;
    NotificationSink sink;
};

} // namespace

TEST_F(KscrRecordingTest, ContinuousRecordingDecodesToTheAnimation)
{
    TempPath file(L"kscr.avi");
    ParsedAvi avi;
    RecordAnimation(file, avi);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(avi.streams.size(), 1u);
    long captured = 0;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_CapturedFrames(&captured));
    EXPECT_GT(captured, 15);

    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    // Every frame counted reaches the file, the last one before the stop too.
    ASSERT_EQ(pictures.size(), static_cast<size_t>(captured)) << "one picture per captured frame";
    const long width = kRegion.right - kRegion.left;
    const long height = kRegion.bottom - kRegion.top;
    for (const TestSample& picture : pictures)
    {
        ASSERT_EQ(picture.data.size(), static_cast<size_t>(width * 3 * height));
    }
    const std::vector<int> steps = PictureSteps(pictures, width, height);
    const auto animated = std::count_if(steps.begin(), steps.end(), [](int s) { return s >= 0; });
    EXPECT_GE(static_cast<size_t>(animated), pictures.size() * 9 / 10) << "pictures without the animation";
    std::vector<int> shown;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(shown), [](int s) { return s >= 0; });
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.back() - shown.front(), 15);
}

TEST_F(KscrRecordingTest, KscrVideoWithImaAdpcmSound)
{
    ASSERT_NO_FATAL_FAILURE(SelectSound(capture.control.Get(), kImaAdpcmMoniker));

    TempPath file(L"kscr_ima.avi");
    ParsedAvi avi;
    RecordAnimation(file, avi);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(avi.streams.size(), 2u);
    const ParsedStream& audio = avi.streams[1];
    EXPECT_EQ(audio.type, Fourcc("auds"));
    ASSERT_GE(audio.format.size(), 2u);
    EXPECT_EQ(audio.format[0] | (audio.format[1] << 8), 0x11) << "IMA ADPCM";
    EXPECT_GT(audio.walked.size(), 0u);

    // The video stream still decodes beside the sound.
    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    EXPECT_GT(pictures.size(), 15u);
}

TEST_F(KscrRecordingTest, SpeechEncoderFromTheAudioCompressorList)
{
    ASSERT_NO_FATAL_FAILURE(SelectSound(capture.control.Get(), L"Kova Speech Encoder"));

    TempPath file(L"kscr_speech.avi");
    ParsedAvi avi;
    RecordAnimation(file, avi);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(avi.streams.size(), 2u);
    const ParsedStream& audio = avi.streams[1];
    EXPECT_EQ(audio.type, Fourcc("auds"));
    size_t bytes = 0;
    for (const ParsedChunkRef& chunk : audio.walked)
    {
        bytes += chunk.size;
    }
    EXPECT_GT(bytes, 0u) << "no coded speech in the file";
}

TEST_F(KscrRecordingTest, RecordingSpreadOverRiffChunksDecodesWithoutAGapAtTheirEdges)
{
    // Coded screen frames are small: a 4 KB split puts a few frames in each RIFF chunk.
    ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", L"4096");
    TempPath file(L"kscr_split.avi");
    ParsedAvi avi;
    RecordAnimation(file, avi);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(avi.riffTypes.size(), 3u);
    EXPECT_EQ(avi.riffTypes[0], Fourcc("AVI "));
    for (size_t i = 1; i < avi.riffTypes.size(); ++i)
    {
        EXPECT_EQ(avi.riffTypes[i], Fourcc("AVIX"));
    }
    EXPECT_TRUE(avi.hasOdml);
    const ParsedStream& video = avi.streams[0];
    EXPECT_EQ(video.super.size(), avi.riffTypes.size()) << "one standard index per RIFF chunk";

    // The indexes list every chunk of every RIFF chunk, in order: a frame's time is its place.
    ASSERT_EQ(video.indexed.size(), video.walked.size());
    uint64_t indexedFrames = 0;
    for (const ParsedStream::Super& entry : video.super)
    {
        indexedFrames += entry.duration;
    }
    EXPECT_EQ(indexedFrames, video.walked.size());
    for (size_t i = 0; i < video.walked.size(); ++i)
    {
        EXPECT_EQ(video.indexed[i].dataOffset, video.walked[i].dataOffset);
    }
    long captured = 0;
    long dropped = 0;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_CapturedFrames(&captured));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_DroppedFrames(&dropped));
    EXPECT_EQ(video.walked.size(), static_cast<size_t>(captured + dropped));
    EXPECT_EQ(avi.odmlTotalFrames, video.walked.size());

    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    ASSERT_EQ(pictures.size(), static_cast<size_t>(captured)) << "one picture per captured frame";
    const long width = kRegion.right - kRegion.left;
    const long height = kRegion.bottom - kRegion.top;
    const std::vector<int> steps = PictureSteps(pictures, width, height);

    // The RIFF chunk each frame lies in, from the chunks' sizes.
    std::vector<uint64_t> riffEnds;
    uint64_t end = 0;
    for (uint64_t size : avi.riffSizes)
    {
        end += 8 + size + (size & 1);
        riffEnds.push_back(end);
    }
    // Between two pictures the animation moves on by about as many steps (100 ms) as frames
    // (100 ms) lie between them, within and across RIFF chunks alike.
    int boundaries = 0;
    size_t previousFrame = 0;
    size_t picture = 0;
    for (size_t frame = 0; frame < video.walked.size(); ++frame)
    {
        if (video.walked[frame].size == 0)
        {
            continue;
        }
        if (picture > 0 && steps[picture] >= 0 && steps[picture - 1] >= 0)
        {
            const auto riffOf = [&](size_t f) {
                const uint64_t offset = video.walked[f].dataOffset;
                return std::upper_bound(riffEnds.begin(), riffEnds.end(), offset) - riffEnds.begin();
            };
            const bool crossesRiff = riffOf(previousFrame) != riffOf(frame);
            boundaries += crossesRiff ? 1 : 0;
            const int moved = steps[picture] - steps[picture - 1];
            const int frames = static_cast<int>(frame - previousFrame);
            EXPECT_NEAR(moved, frames, 2) << "frame " << frame << (crossesRiff ? " after a RIFF edge" : "");
        }
        previousFrame = frame;
        ++picture;
    }
    EXPECT_GE(boundaries, 2) << "no decoded pictures on both sides of the RIFF edges";
}
