// The media information object over a recording made by the real capture control (KSCR video of
// the animation, IMA ADPCM sound from the null sink's monitor): two streams, video first, the
// capture control's own frame count, the duration that count gives, a data rate, and the sound
// stream's values as the file's format block states them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CaptureTestSupport.h"
#include "TestAviParser.h"

namespace {

const RECT kRecordRegion = {40, 40, 200, 160};

// One recording for the program: about 2 s of the animation with sound.
class RecordingInfoTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_file = new TempPath(L"info-recording.avi");
        s_capturedFrames = RecordAnimation({kRecordRegion, kImaAdpcmMoniker, 2.0, 15}, s_file->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_parsed = new ParsedAvi;
        ASSERT_TRUE(ParseAviFile(s_file->Path(), *s_parsed));
        ASSERT_EQ(s_parsed->streams.size(), 2u);
    }
    static void TearDownTestSuite()
    {
        delete s_parsed;
        delete s_file;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_parsed != NULL);
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaInfo, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraMediaInfo, reinterpret_cast<void**>(info.Receive())));
        BSTR path = SysAllocString(s_file->Path().c_str());
        ASSERT_HRESULT_SUCCEEDED(info->put_SourceFile(path));
        SysFreeString(path);
    }

    static TempPath* s_file;
    static ParsedAvi* s_parsed;
    static long s_capturedFrames;
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraMediaInfo> info;
};

TempPath* RecordingInfoTest::s_file = NULL;
ParsedAvi* RecordingInfoTest::s_parsed = NULL;
long RecordingInfoTest::s_capturedFrames = 0;

TEST_F(RecordingInfoTest, VideoStreamHasTheCaptureControlsFrameCountDurationAndDataRate)
{
    long streams = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_StreamCount(&streams));
    EXPECT_EQ(streams, 2);
    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(0));
    BSTR major = NULL;
    ASSERT_HRESULT_SUCCEEDED(info->get_MajorType(&major));
    EXPECT_EQ(ToBstrText(major), L"{73646976-0000-0010-8000-00AA00389B71}");
    BSTR name = NULL;
    ASSERT_HRESULT_SUCCEEDED(info->get_CompressionName(&name));
    EXPECT_EQ(ToBstrText(name), L"KSCR");
    long frames = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_FrameCount(&frames));
    // A frame the source dropped under load stays in the file as an empty chunk that keeps the
    // later frames at their times: the stream's length counts it, the control's count does not.
    const std::vector<ParsedChunkRef>& chunks = s_parsed->streams[0].indexed;
    EXPECT_EQ(frames, static_cast<long>(chunks.size()));
    const long withData = static_cast<long>(
        std::count_if(chunks.begin(), chunks.end(), [](const ParsedChunkRef& c) { return c.size > 0; }));
    EXPECT_EQ(withData, s_capturedFrames);
    double rate = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_FrameRate(&rate));
    ASSERT_GT(rate, 0.0);
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_Duration(&duration));
    EXPECT_NEAR(duration, frames / rate, 1e-9);
    long bits = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_VideoDataRate(&bits));
    EXPECT_GT(bits, 0);
    long width = 0;
    long height = 0;
    ASSERT_HRESULT_SUCCEEDED(info->get_FrameWidth(&width));
    ASSERT_HRESULT_SUCCEEDED(info->get_FrameHeight(&height));
    EXPECT_EQ(width, kRecordRegion.right - kRecordRegion.left);
    EXPECT_EQ(height, kRecordRegion.bottom - kRecordRegion.top);
    long format = -1;
    ASSERT_HRESULT_SUCCEEDED(info->get_FormatValue(&format));
    EXPECT_EQ(format, 0);
}

TEST_F(RecordingInfoTest, SoundStreamIsImaAdpcmWithTheFilesValues)
{
    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(1));
    BSTR major = NULL;
    ASSERT_HRESULT_SUCCEEDED(info->get_MajorType(&major));
    EXPECT_EQ(ToBstrText(major), L"{73647561-0000-0010-8000-00AA00389B71}");
    WAVEFORMATEX wave = {};
    const std::vector<uint8_t>& format = s_parsed->streams[1].format;
    ASSERT_GE(format.size(), 16u);
    std::memcpy(&wave, format.data(), std::min(format.size(), sizeof(wave)));
    EXPECT_EQ(wave.wFormatTag, 0x11);
    const struct
    {
        HRESULT (STDMETHODCALLTYPE IVexoraMediaInfo::*getter)(long*);
        long expected;
    } values[] = {
        {&IVexoraMediaInfo::get_SampleRate, static_cast<long>(wave.nSamplesPerSec)},
        {&IVexoraMediaInfo::get_BitsPerSample, wave.wBitsPerSample},
        {&IVexoraMediaInfo::get_Channels, wave.nChannels},
        {&IVexoraMediaInfo::get_SampleSize, wave.nBlockAlign},
        {&IVexoraMediaInfo::get_AudioDataRate, static_cast<long>(wave.nAvgBytesPerSec)},
    };
    for (const auto& value : values)
    {
        long actual = -1;
        ASSERT_HRESULT_SUCCEEDED((info.Get()->*value.getter)(&actual));
        EXPECT_EQ(actual, value.expected);
    }
    BSTR name = NULL;
    ASSERT_HRESULT_SUCCEEDED(info->get_CompressionName(&name));
    EXPECT_NE(ToBstrText(name).find(L"ADPCM"), std::wstring::npos);
}

} // namespace
