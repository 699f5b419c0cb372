// ASF files read through the registered toolkit's convert control, as the merge and the join
// read their sources: the control opens a file of the toolkit's ASF mux with its streams and
// duration, a sample target naming the video's major type receives every coded frame as it is
// with its time and sync flag, and a multi-stream target takes both streams whole.
#include <gtest/gtest.h>

#include <vector>

#include "AviTestPlans.h"
#include "CAsfMux.h"
#include "CaptureTestSupport.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "VexoraValues.h"

namespace {

// The major types are written as text. The first group is a FOURCC read as a little-endian number:
// 73646976 holds the bytes 76 69 64 73, "vids", and 73647561 gives "auds".
const wchar_t kAsfVideo[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kAsfAudio[] = L"{73647561-0000-0010-8000-00AA00389B71}";
// GUID_NULL as the subtype, so a target given this with a major type names the major type alone.
const wchar_t kAsfAsItIs[] = L"{00000000-0000-0000-0000-000000000000}";
// At 40 ms a frame the video lasts 0.8 s, and six sound blocks of 100 ms last 0.6 s. The lengths
// differ, so the duration test can tell which stream was used.
const int kAsfFrames = 20;
const int kAsfPcmSamples = 6;
const long kAsfWaitMs = 10000;

// A sample as read: every sample of these files has its time.
CopiedSample CopyTimedSample(IVexoraSample* sample)
{
    const CopiedSample copy = CopyOfSample(sample);
    // EXPECT and not ASSERT, since googletest allows fatal assertions only in functions that
    // return void.
    EXPECT_TRUE(copy.hasTime);
    return copy;
}

// Compares the frames in order with what the coded video plan wrote: size, bytes, sync flag and
// start time. A fatal failure here leaves this function only, and the calling test goes on after
// it.
void ExpectCodedVideo(const std::vector<CopiedSample>& frames)
{
    ASSERT_EQ(frames.size(), static_cast<size_t>(kAsfFrames));
    for (int n = 0; n < kAsfFrames; ++n)
    {
        const CopiedSample& frame = frames[n];
        ASSERT_EQ(frame.data.size(), static_cast<size_t>(CodedFrameSize(n))) << n;
        // Wrong bytes are counted first, so a damaged frame gives one failure with a total and not
        // one for each byte.
        int wrong = 0;
        for (long i = 0; i < CodedFrameSize(n); ++i)
        {
            wrong += frame.data[i] != CodedFrameByte(n, i);
        }
        EXPECT_EQ(wrong, 0) << "frame " << n;
        // Frames 0, 5, 10 and 15 must carry the sync flag and the rest must not.
        EXPECT_EQ(frame.sync, n % 5 == 0) << "frame " << n;
        // Times are in units of 100 ns: at 40 ms a frame, frame 3 starts at 1200000.
        EXPECT_EQ(frame.start, n * kFrameTime) << "frame " << n;
    }
}

class AsfReadTest : public testing::Test
{
protected:
    // Writes the file once for the whole suite; the tests only read it. The apartment is declared
    // before the mux pointer, so the mux is released first when the function ends.
    static void SetUpTestSuite()
    {
        ComApartment com;
        s_file = new TempPath(L"convert-read.asf");
        ComPtr<IBaseFilter> mux;
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAsfMux::CreateInstance, mux));
        ASSERT_HRESULT_SUCCEEDED(
            RecordPlans(mux.Get(), {CodedVideoPlan(kAsfFrames), PcmPlan(kAsfPcmSamples)}, s_file->Path()));
    }
    static void TearDownTestSuite()
    {
        delete s_file;
        s_file = NULL;
    }

    // Gives each test a new control with the file already open and no target yet. The path string
    // is freed before the result is asserted, because a failing ASSERT returns at once and would
    // leak it.
    void SetUp() override
    {
        RegisterModules();
        convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
        ASSERT_TRUE(convert);
        BSTR path = SysAllocString(s_file->Path().c_str());
        const HRESULT hr = convert->put_SourceFile(path);
        SysFreeString(path);
        ASSERT_HRESULT_SUCCEEDED(hr);
    }

    // googletest calls this even after a fatal failure in SetUp, so the control may be null. The
    // duration test never starts the control or sets a target, so all three calls must also
    // succeed on a control that has only opened a file.
    void TearDown() override
    {
        if (convert)
        {
            EXPECT_HRESULT_SUCCEEDED(convert->Stop());
            EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
            EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
        }
    }

    static TempPath* s_file;
    // Declared before convert: members are destroyed in reverse order, so the control is released
    // while the apartment still exists.
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraConvert> convert;
};

TempPath* AsfReadTest::s_file = NULL;

TEST_F(AsfReadTest, ControlOpensTheFileWithItsStreamsAndDuration)
{
    long mask = 0;
    ASSERT_HRESULT_SUCCEEDED(convert->get_StreamMask(&mask));
    // Equality, not a bit test: a further stream bit would fail as well.
    EXPECT_EQ(mask, VexoraConvertVideoStream | VexoraConvertAudioStream);
    double seconds = 0;
    ASSERT_HRESULT_SUCCEEDED(convert->get_SourceDuration(&seconds));
    // The longer stream's: 20 frames of 40 ms; the sound lasts 0.6 s.
    EXPECT_NEAR(seconds, kAsfFrames * kFrameTime / 1e7, 1e-3);
}

TEST_F(AsfReadTest, SampleTargetReceivesEveryCodedFrameAsItIs)
{
    ComPtr<IVexoraSampleTarget> target =
        CreateToolkitObject<IVexoraSampleTarget>(CLSID_VexoraSampleTarget, IID_IVexoraSampleTarget);
    ASSERT_TRUE(target);
    // The accepted type is set before the control gets the target and starts.
    ASSERT_HRESULT_SUCCEEDED(target->put_AcceptedType(TypeOf(kAsfVideo, kAsfAsItIs).Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    std::vector<CopiedSample> frames;
    ComPtr<IVexoraSample> sample;
    HRESULT hr = S_OK;
    // Any result but S_OK ends the loop, a timeout included. The check after it accepts nothing
    // but the end of the stream, so a stalled read can't pass as a short file.
    while ((hr = target->NextSample(kAsfWaitMs, sample.Receive())) == S_OK)
    {
        frames.push_back(CopyTimedSample(sample.Get()));
        sample.Reset();
    }
    EXPECT_EQ(hr, VEXORA_E_END_OF_STREAM);
    ExpectCodedVideo(frames);
}

TEST_F(AsfReadTest, MultiStreamTargetTakesBothStreamsWhole)
{
    ComPtr<IVexoraMultiStreamTarget> target =
        CreateToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
    ASSERT_TRUE(target);
    // The count comes before the types, which are set by stream index: 0 takes the video and 1 the
    // sound.
    ASSERT_HRESULT_SUCCEEDED(target->put_StreamCount(2));
    ASSERT_HRESULT_SUCCEEDED(target->put_MediaType(0, TypeOf(kAsfVideo, kAsfAsItIs).Get()));
    ASSERT_HRESULT_SUCCEEDED(target->put_MediaType(1, TypeOf(kAsfAudio, kAsfAsItIs).Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    std::vector<CopiedSample> streams[2];
    long stream = -1;
    HRESULT hr = S_OK;
    while ((hr = target->WaitForSample(kAsfWaitMs, &stream)) == S_OK)
    {
        // The index is checked before use, as streams has just two elements.
        ASSERT_TRUE(stream == 0 || stream == 1) << stream;
        ComPtr<IVexoraSample> sample;
        ASSERT_HRESULT_SUCCEEDED(target->TakeSample(stream, 0, sample.Receive()));
        streams[stream].push_back(CopyTimedSample(sample.Get()));
    }
    EXPECT_EQ(hr, VEXORA_E_END_OF_STREAM);
    ExpectCodedVideo(streams[0]);
    ASSERT_EQ(streams[1].size(), static_cast<size_t>(kAsfPcmSamples));
    for (int n = 0; n < kAsfPcmSamples; ++n)
    {
        const std::vector<BYTE>& block = streams[1][n].data;
        ASSERT_EQ(block.size(), static_cast<size_t>(kPcmSampleBytes)) << n;
        int wrong = 0;
        for (long i = 0; i < kPcmSampleBytes; ++i)
        {
            // The expected byte is the low eight bits of n + 3i: byte 100 of block 2 is 302 - 256
            // = 46.
            wrong += block[i] != static_cast<BYTE>(n + i * 3);
        }
        EXPECT_EQ(wrong, 0) << "sound block " << n;
        // A block lasts 100 ms, or 1000000 units, so the last one starts at 5000000, which is 0.5
        // s.
        EXPECT_EQ(streams[1][n].start, n * 1000000LL) << "sound block " << n;
    }
}

} // namespace
