// Failures while a capture starts or runs: an error notification with the failing HRESULT, no
// file left behind by a start that failed, a valid file of the frames written before a full
// disk, and a control that records again afterwards.
#include <algorithm>

#include "CaptureTestSupport.h"
#include "ScrKscrDecoding.h"
#include "SmallDisk.h"
#include "TestAviParser.h"
#include "VexoraValues.h"

namespace {

const RECT kRegion = {40, 40, 120, 100};
const wchar_t kPalloxMoniker[] =
    L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";

// The file a full disk ended: a valid AVI of whole frames of the region, at least one, each
// a full picture (decoded, when the screen codec wrote it).
void ExpectWholeFrames(const std::wstring& path, const RECT& region)
{
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(path, avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_GE(avi.streams.size(), 1u);
    const ParsedStream& video = avi.streams[0];
    ASSERT_EQ(video.indexed.size(), video.walked.size());
    EXPECT_EQ(video.length, video.indexed.size());
    const long width = region.right - region.left;
    const long height = region.bottom - region.top;
    ASSERT_GE(video.format.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    memcpy(&header, video.format.data(), sizeof(header));
    EXPECT_EQ(header.biWidth, width);
    EXPECT_EQ(header.biHeight, height);
    // Dropped frames are empty chunks.
    const size_t frames = static_cast<size_t>(std::count_if(
        video.indexed.begin(), video.indexed.end(), [](const ParsedChunkRef& chunk) { return chunk.size > 0; }));
    EXPECT_GE(frames, 1u) << "no frame kept";
    if (header.biCompression == BI_RGB)
    {
        const uint32_t picture = (width * header.biBitCount + 31) / 32 * 4 * height;
        for (const ParsedChunkRef& chunk : video.indexed)
        {
            EXPECT_TRUE(chunk.size == 0 || chunk.size == picture) << chunk.size;
        }
        return;
    }
    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    EXPECT_EQ(pictures.size(), frames) << "one picture per frame kept";
    for (const TestSample& picture : pictures)
    {
        EXPECT_EQ(picture.data.size(), static_cast<size_t>(width * 3 * height));
    }
}

class ErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
    }

    // Starts a capture that must fail while starting.
    void ExpectStartFailure(const std::wstring& path)
    {
        StartCapture(capture.control.Get(), sink, path, 0);
        ASSERT_TRUE(sink.WaitFor(2, kCaptureWaitMs)) << "no error notification";
        for (const Notification& n : sink.Received())
        {
            if (n.code == 2)
            {
                EXPECT_TRUE(FAILED(static_cast<HRESULT>(n.value)));
            }
            EXPECT_NE(n.code, 1u) << "a failed capture is not completed";
        }
        long state = -1;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
        EXPECT_EQ(state, 1);
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "file left behind";
    }

    // The control records normally afterwards.
    void ExpectUsable()
    {
        sink.Clear();
        TempPath file(L"after_error.avi");
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        EXPECT_TRUE(WaitUntil([&] { return CapturedFrames(capture.control.Get()) > 0; }, kCaptureWaitMs, true));
        StopCapture(capture.control.Get(), sink);
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        EXPECT_GT(avi.streams[0].length, 0u);
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    ScreenCapture capture;
    NotificationSink sink;
};

} // namespace

TEST_F(ErrorTest, UnwritableTarget)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    ExpectStartFailure(std::wstring(dir) + L"vexcap_missing_folder\\nested\\target.avi");
    ExpectUsable();
}

TEST_F(ErrorTest, CompressorRefusingTheFormat)
{
    // The run-length codec takes only palette pictures, never the screen's RGB.
    ComPtr<IVexoraDeviceList> codecs;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(codecs.Receive()));
    const std::wstring rle = NameWithFriendlyText(codecs.Get(), L"RLE");
    ASSERT_FALSE(rle.empty());
    ASSERT_HRESULT_SUCCEEDED(SelectByName(codecs.Get(), rle));
    TempPath file(L"refused.avi");
    ExpectStartFailure(file.Path());
    ASSERT_HRESULT_SUCCEEDED(codecs->Select(-1));
    ExpectUsable();
}

TEST_F(ErrorTest, ModeWithoutItsDeviceIsRefusedBeforeAnyFile)
{
    TempPath file(L"nodevice.avi");
    BSTR path = SysAllocString(file.Path().c_str());
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_TargetFile(path));
    SysFreeString(path);
    VARIANT_BOOL can = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(capture.control->CanCaptureInMode(VexoraStartManualWithAudio, &can));
    EXPECT_EQ(can, VARIANT_FALSE) << "manual with sound needs a sound device";
    EXPECT_TRUE(FAILED(capture.control->Prepare(VexoraStartManualWithAudio)));
    EXPECT_EQ(capture.control->Start(VexoraStartContinuous), VFW_E_WRONG_STATE) << "start needs a prepared control";
    EXPECT_FALSE(file.Exists());
    ExpectUsable();
}

TEST_F(ErrorTest, FullDiskEndsTheCaptureWithAnErrorAndKeepsTheFrames)
{
    const std::wstring folder = SmallDiskFolder();
    if (folder.empty())
    {
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: the test session could not mount a small file system";
    }
    const ULONGLONG freeBefore = FreeBytes(folder);
    AnimationWindow animation{40, 40, 320, 240};
    ComPtr<IVexoraDeviceList> codecs;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(codecs.Receive()));
    // The writer keeps up to a megabyte before it writes: big frames run out of room while
    // recording (four 320 x 240 pictures of 4 bytes a pixel fit), small ones only when the
    // file is finished at the stop (one of the five 80 x 60 pictures fits; some of the sixty
    // coded frames of the animation).
    const struct
    {
        const char* when;
        const wchar_t* compressor;
        RECT region;
        ULONGLONG room;
        long stopAfterFrames;
    } cases[] = {
        {"while recording", NULL, {40, 40, 360, 280}, 1280 * 1024, 0},
        {"when finishing", NULL, {40, 40, 120, 100}, 32 * 1024, 5},
        {"through the screen codec", kPalloxMoniker, {40, 40, 200, 160}, 8 * 1024, 60},
    };
    const std::wstring path = folder + L"\\full.avi";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.when);
        sink.Clear();
        SetCaptureRegion(capture.torvex.Get(), c.region);
        if (c.compressor != NULL)
        {
            ASSERT_HRESULT_SUCCEEDED(SelectByName(codecs.Get(), c.compressor));
        }
        {
            DiskFiller filler(folder, c.room);
            ASSERT_LT(FreeBytes(folder), c.room + 64 * 1024);
            StartCapture(capture.control.Get(), sink, path, 0);
            if (c.stopAfterFrames > 0)
            {
                ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(capture.control.Get()) >= c.stopAfterFrames; },
                                      kCaptureWaitMs, true));
                ASSERT_HRESULT_SUCCEEDED(capture.control->Stop());
            }
            ASSERT_TRUE(sink.WaitFor(2, kCaptureWaitMs)) << "the full disk is not reported";
            ASSERT_NO_FATAL_FAILURE(ExpectEndedByFullDisk(capture.control.Get(), sink));
            long result = -1;
            ASSERT_HRESULT_SUCCEEDED(capture.control->get_CaptureResult(&result));
            EXPECT_NE(result, 1);
            // The file stays, closed with the frames written before the disk filled up.
            ExpectWholeFrames(path, c.region);
            EXPECT_TRUE(DeleteFileW(path.c_str()));
        }
        EXPECT_EQ(FreeBytes(folder), freeBefore) << "room still taken on the small disk";
    }
    ASSERT_HRESULT_SUCCEEDED(codecs->Select(-1));
    ExpectUsable();
}
