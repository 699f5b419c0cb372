// The damaged media files shared with the program's tests (vexora/tests/damaged) through the
// toolkit's own sources, as every toolkit object reading a file gets them: a file whose streams
// cannot be offered (a picture larger than its frames, an overflowing duration, no block
// alignment, times running backwards, raw pixels under a run-length header) is refused with the
// toolkit's "not a media file" answers, a file with something readable opens with it, nothing
// hangs, and no file is written; an 8-bit picture whose header claims more than a decoded picture
// may take, over frames that hold none of it, is refused alike, with a palette change or without. Run-length
// pictures and pictures with palette changes play as the 24-bit pictures the source decodes, each
// frame in its colours: a run-length frame changes the picture the frame before left, whether or
// not the file has an index, the changes of a file indexed by OpenDML are applied, and after a
// seek, forward or back, the first picture that comes is the one at the new position.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ComApartment.h"
#include "PictureBlocks.h"
#include "RecordingSinks.h"
#include "ToolkitFileSource.h"
#include "WaitUntil.h"

namespace {

std::vector<char> FileBytes(const std::wstring& path)
{
    std::vector<char> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return bytes;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0)
    {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    CloseHandle(file);
    return bytes;
}

struct DamagedCase
{
    const wchar_t* name;
    HRESULT expected;
};

const DamagedCase kDamaged[] = {
    {L"huge-picture-30000x30000.avi", VFW_E_FILE_TOO_SHORT},
    {L"huge-picture-21845x65536.avi", VFW_E_FILE_TOO_SHORT},
    {L"overflowing-duration.avi", VFW_E_FILE_TOO_SHORT},
    {L"zero-block-align.avi", VFW_E_FILE_TOO_SHORT},
    {L"zero-block-align.wav", VFW_E_FILE_TOO_SHORT},
    {L"chunk-past-end.avi", VFW_E_FILE_TOO_SHORT},
    {L"backwards-times.asf", VFW_E_FILE_TOO_SHORT},
    {L"rgb16-bitfields-odd-masks.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-16384x16384.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-23000x23000.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-16384x5462.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-10923x8192.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-10922x8192.asf", VFW_E_FILE_TOO_SHORT},
    // 8-bit pictures whose colour table lies outside the format block where the header places it.
    {L"palette-header-size-0xffffffff.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-0x80000000.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-0x10000000.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-65536.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-2000.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-no-table.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-short-table.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-all-used-no-table.avi", VFW_E_FILE_TOO_SHORT},
    // An 8-bit picture of 26000 x 27000 over empty frames, with a palette change and without.
    {L"huge-palette-picture-26000x27000.avi", VFW_E_FILE_TOO_SHORT},
    {L"huge-picture-8bit-26000x27000-empty-frames.avi", VFW_E_FILE_TOO_SHORT},
    // Raw 8-bit pixels under a run-length header: no whole first frame.
    {L"rle8-raw-pixels.avi", VFW_E_FILE_TOO_SHORT},
    // Readable parts: the index named 2500 times is read once, the cut file keeps what lies before
    // the cut, and of 120 stream headers those that describe a stream are offered.
    {L"opendml-repeated-index.avi", S_OK},
    {L"truncated.avi", S_OK},
    {L"huge-stream-count.avi", S_OK},
    // Valid pictures with colour masks and the run-length control.
    {L"rgb565-bitfields.avi", S_OK},
    {L"rgb565-bitfields-dib.avi", S_OK},
    {L"rgb16-bitfields-no-masks.avi", S_OK},
    {L"rgb32-bitfields.avi", S_OK},
    {L"rle8-control.avi", S_OK},
    {L"rle8-blocks.avi", S_OK},
    {L"rle8-broken-second-frame.avi", S_OK},
    {L"rle8-deltas.avi", S_OK},
    {L"rle8-deltas-no-index.avi", S_OK},
    // A 5-6-5 picture whose header promises an optimising table that is not there.
    {L"rgb565-promised-table-missing.avi", S_OK},
    // Valid 8-bit pictures: a V5 header with the table after it, a palette change between frames.
    {L"palette-v5-header.avi", S_OK},
    {L"palette-change.avi", S_OK},
    {L"palette-change-after-frame-5.avi", S_OK},
    {L"palette-change-damaged.avi", S_OK},
    {L"palette-change-opendml.avi", S_OK},
    {L"palette-change-opendml-idx1.avi", S_OK},
};

TEST(DamagedMediaFiles, RefusedWithTheToolkitsAnswerAndLeftAsTheyAre)
{
    ComApartment com;
    for (const DamagedCase& c : kDamaged)
    {
        const std::wstring path = std::wstring(KOVA_DAMAGED_MEDIA_DIR) + c.name;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        const std::vector<char> before = FileBytes(path);
        ASSERT_FALSE(before.empty());
        {
            ComPtr<IBaseFilter> source;
            EXPECT_EQ(CreateToolkitFileSource(path, source), c.expected);
            EXPECT_EQ(source.Get() != NULL, c.expected == S_OK);
        }
        EXPECT_EQ(FileBytes(path), before);
    }
}

// The colours of the four blocks of an 8-bit picture the source decodes itself (0xRRGGBB: top
// left, top right, bottom left, bottom right), frame by frame.
struct DecodedFile
{
    const wchar_t* name;
    std::vector<std::vector<uint32_t>> frames;
};

const std::vector<uint32_t> kBlocks = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
const std::vector<uint32_t> kChanged = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};

const DecodedFile kDecoded[] = {
    // A key frame, then two frames that change nothing: each shows the blocks.
    {L"rle8-blocks.avi", {kBlocks, kBlocks, kBlocks}},
    {L"palette-change-after-frame-5.avi",
     {kBlocks, kBlocks, kBlocks, kBlocks, kBlocks, kChanged, kChanged, kChanged, kChanged, kChanged}},
    // The change before the first frame holds through the two damaged ones.
    {L"palette-change-damaged.avi", std::vector<std::vector<uint32_t>>(10, kChanged)},
};

// The picture's colours at the centres of the four blocks.
std::vector<uint32_t> BlockColours(const std::vector<BYTE>& picture, const BITMAPINFOHEADER& header)
{
    return Rgb24BlockColours(picture.data(), picture.size(), header.biWidth, header.biHeight);
}

// The file's toolkit source in the graph, its output connected straight to a recording sink, which
// `holder` keeps.
void ConnectToRecordingSink(const std::wstring& path, CTestGraph& graph, ComPtr<IBaseFilter>& holder,
                            CTestRecordingSink*& sink)
{
    ComPtr<IBaseFilter> source;
    ASSERT_EQ(CreateToolkitFileSource(path, source), S_OK);
    sink = CreateHeldRecordingSink(holder);
    ASSERT_TRUE(sink != NULL);
    ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), L"video"));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), sink->Filter()));
}

// Played through the toolkit's source into a recording sink: every frame comes as the 24-bit
// picture the source decodes, in the colours in effect for it.
TEST(DamagedMediaFiles, IndexedPicturesTheSourceDecodesComeInTheirColoursFrameByFrame)
{
    ComApartment com;
    for (const DecodedFile& file : kDecoded)
    {
        const std::wstring path = std::wstring(KOVA_DAMAGED_MEDIA_DIR) + file.name;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        CTestGraph graph;
        ComPtr<IBaseFilter> holder;
        CTestRecordingSink* sink = NULL;
        ASSERT_NO_FATAL_FAILURE(ConnectToRecordingSink(path, graph, holder, sink));
        EXPECT_EQ(MEDIASUBTYPE_RGB24, *sink->ConnectedType().Subtype());
        ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, {sink}, 30000));
        const std::vector<TestSample> samples = sink->Samples();
        ASSERT_EQ(samples.size(), file.frames.size());
        for (size_t i = 0; i < samples.size(); ++i)
        {
            EXPECT_EQ(BlockColours(samples[i].data, sink->ConnectedHeader()), file.frames[i]) << "frame " << i;
            EXPECT_TRUE(samples[i].sync) << "frame " << i;
        }
    }
}

// The colour (0xRRGGBB) a file's picture has at frame `frame`, at a pixel counted from its top-left
// corner.
using FramePicture = std::function<uint32_t(int frame, long x, long y)>;

const long kSeekWidth = 64;
const long kSeekHeight = 48;

// The run-length deltas: frame n is n bands of four rows green from the bottom, the rest red.
uint32_t DeltasColour(int frame, long, long y)
{
    return (kSeekHeight - 1 - y) / 4 < frame ? 0x00FF00 : 0xFF0000;
}

// The blocks, their colours changed from frame 2 on.
uint32_t ChangedAfterSecondFrame(int frame, long x, long y)
{
    const std::vector<uint32_t>& blocks = frame < 2 ? kBlocks : kChanged;
    return blocks[(y < kSeekHeight / 2 ? 0 : 2) + (x < kSeekWidth / 2 ? 0 : 1)];
}

// "" when the 24-bit sample (rows bottom-up) shows the file's picture at the frame, else what
// differs.
std::string PictureMismatch(const TestSample& sample, const FramePicture& picture, int frame)
{
    const size_t stride = (kSeekWidth * 3 + 3) & ~3;
    if (sample.data.size() != stride * kSeekHeight)
    {
        return "a sample of " + std::to_string(sample.data.size()) + " bytes";
    }
    int wrong = 0;
    for (long y = 0; y < kSeekHeight; ++y)
    {
        for (long x = 0; x < kSeekWidth; ++x)
        {
            const BYTE* pixel = &sample.data[(kSeekHeight - 1 - y) * stride + x * 3];
            const uint32_t colour = static_cast<uint32_t>(pixel[2]) << 16 | pixel[1] << 8 | pixel[0];
            wrong += colour != picture(frame, x, y) ? 1 : 0;
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " pixels differ from picture " + std::to_string(frame);
}

// A file of 64 x 48 pictures the source decodes, how long a frame lasts, its frame count and its
// pictures, and the frames the paused graph is sought into one after the other.
struct SeekedFile
{
    const wchar_t* name;
    double frameSeconds;
    int frames;
    FramePicture picture;
    std::vector<int> seeks;
};

const SeekedFile kSeeked[] = {
    {L"rle8-deltas.avi", 6, 7, DeltasColour, {0, 3, 6, 1}},
    // No index: no frame's key flag is known, so the picture is decoded from the first frame on.
    {L"rle8-deltas-no-index.avi", 6, 7, DeltasColour, {0, 3, 6, 1}},
    // The palette change lies between the frames in the lists; OpenDML's index holds the frames
    // alone. Sought back before the change, the pictures have their first colours again.
    {L"palette-change-opendml.avi", 10, 4, ChangedAfterSecondFrame, {0, 3, 1}},
    {L"palette-change-opendml-idx1.avi", 10, 4, ChangedAfterSecondFrame, {0, 3, 1}},
};

// Paused, as a player opens a file, and sought while paused into the middle of a frame: the
// pictures from that frame to the end come, each in its whole, the first the one sought into, as a
// player that holds the first picture it gets after a seek shows it; none before it.
TEST(DamagedMediaFiles, DecodedPicturesComeWholeFromTheFrameSoughtInto)
{
    ComApartment com;
    for (const SeekedFile& file : kSeeked)
    {
        const std::wstring path = std::wstring(KOVA_DAMAGED_MEDIA_DIR) + file.name;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        CTestGraph graph;
        ComPtr<IBaseFilter> holder;
        CTestRecordingSink* sink = NULL;
        ASSERT_NO_FATAL_FAILURE(ConnectToRecordingSink(path, graph, holder, sink));
        ASSERT_HRESULT_SUCCEEDED(graph.Pause());
        // The run the pause started ends first: what comes after a seek is the seek's.
        ASSERT_TRUE(WaitUntil([&] { return sink->EndOfStreamCount() > 0; }, ScaledWaitMs(30000)));
        for (int seek : file.seeks)
        {
            SCOPED_TRACE("sought into frame " + std::to_string(seek));
            const LONG ends = sink->EndOfStreamCount();
            sink->ClearSamples();
            ASSERT_HRESULT_SUCCEEDED(
                graph.SeekTo(static_cast<REFERENCE_TIME>((seek + 0.5) * file.frameSeconds * 10000000)));
            ASSERT_TRUE(WaitUntil([&] { return sink->EndOfStreamCount() > ends; }, ScaledWaitMs(30000)));
            const std::vector<TestSample> samples = sink->Samples();
            EXPECT_EQ(samples.size(), static_cast<size_t>(file.frames - seek));
            for (size_t i = 0; i < samples.size() && seek + i < static_cast<size_t>(file.frames); ++i)
            {
                EXPECT_EQ("", PictureMismatch(samples[i], file.picture, seek + static_cast<int>(i))) << "sample " << i;
            }
        }
        EXPECT_HRESULT_SUCCEEDED(graph.Stop());
    }
}

// A run-length stream whose second frame runs past its row's end: the first picture comes, the
// stream ends at the broken frame and the graph learns why, as a player does.
TEST(DamagedMediaFiles, AFrameThatCannotBeDecodedEndsTheStreamWithItsReason)
{
    ComApartment com;
    const std::wstring path = std::wstring(KOVA_DAMAGED_MEDIA_DIR) + L"rle8-broken-second-frame.avi";
    CTestGraph graph;
    ComPtr<IBaseFilter> holder;
    CTestRecordingSink* sink = NULL;
    ASSERT_NO_FATAL_FAILURE(ConnectToRecordingSink(path, graph, holder, sink));
    HRESULT reason = RunUntilSinksEnd(graph, {sink}, 30000);
    // The sink's end of stream may come before the abort is read: it is in the graph's events then.
    ComPtr<IMediaEvent> events;
    ASSERT_HRESULT_SUCCEEDED(
        graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.Receive())));
    long code = 0;
    LONG_PTR p1 = 0;
    LONG_PTR p2 = 0;
    while (reason == S_OK && events->GetEvent(&code, &p1, &p2, 0) == S_OK)
    {
        if (code == EC_ERRORABORT)
        {
            reason = static_cast<HRESULT>(p1);
        }
        events->FreeEventParams(code, p1, p2);
    }
    EXPECT_EQ(reason, VFW_E_INVALID_FILE_FORMAT);
    const std::vector<TestSample> samples = sink->Samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(BlockColours(samples[0].data, sink->ConnectedHeader()), kBlocks);
    EXPECT_EQ(sink->EndOfStreamCount(), 1);
}

} // namespace
