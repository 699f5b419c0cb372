// The resize processor through the registered toolkit module: its entry in the video processor
// category under its exact moniker name, the audio processor category beside it, frames scaled to
// exactly the set size in a platform graph after either caller's set-up sequence (before the
// connection and on a connected graph, which reconnects), and its settings through IKMMCommon's
// memory block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CTestGraph.h"
#include "CategoryMonikers.h"
#include "CTestPushSource.h"
#include "CaptureTestSupport.h"
#include "KMMCommon.h"
#include "ProcessorCategories.h"
#include "RecordingSinks.h"
#include "RgbFrameScaling.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "TestRegistry.h"

namespace {

const wchar_t kResizeMoniker[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
const int kFrames = 3;
// In units of 100 nanoseconds: 40 milliseconds a frame, or 25 frames a second.
const REFERENCE_TIME kFrameTime = 400000;

// The pattern: each pixel's colour tells its picture position (from the bottom) and frame.
void PatternPixel(long x, long y, int n, BYTE bgr[3])
{
    // The casts keep the low byte, so the pattern repeats every 256 pixels each way. Pixel (5, 3)
    // of frame 2 is 5, 3, 86: the last byte is 2 * 40 + (5 ^ 3).
    bgr[0] = static_cast<BYTE>(x);
    bgr[1] = static_cast<BYTE>(y);
    bgr[2] = static_cast<BYTE>(n * 40 + (x ^ y));
}

// Describes a source of kFrames patterned pictures; a negative height makes them top-down, with
// the same picture in reversed row order.
TestStreamPlan Rgb24Plan(long width, long height)
{
    TestStreamPlan plan;
    MakeVideoType(&plan.type, MEDIASUBTYPE_RGB24, 24, BI_RGB, width, height, kFrameTime, NULL);
    // Rows of a DIB are padded to four bytes: 13 pixels fill 39 bytes of a 40-byte row.
    const size_t stride = Rgb24Stride(width);
    const long rows = labs(height);
    plan.samples = kFrames;
    plan.bufferSize = static_cast<long>(stride * rows);
    // The lambda captures by value because it is called after this function has returned and its
    // locals are gone.
    plan.fill = [=](int n, BYTE* data, long) {
        // Fills the row padding with a non-zero byte, so a processor that copied it through would
        // fail the check for zero padding in the scaled frames.
        memset(data, 0xEE, stride * rows);
        for (long y = 0; y < rows; y++)
        {
            // y counts from the bottom of the picture. In a top-down buffer the bottom row is
            // stored last, so for 48 rows y = 0 goes to row 47.
            BYTE* row = data + stride * (height < 0 ? rows - 1 - y : y);
            for (long x = 0; x < width; x++)
            {
                PatternPixel(x, y, n, row + x * 3);
            }
        }
        return static_cast<long>(stride * rows);
    };
    plan.start = [](int n) { return REFERENCE_TIME(n) * kFrameTime; };
    // Each frame stops where the next one starts: frame 1 runs from 400000 to 800000.
    plan.stop = [](int n) { return REFERENCE_TIME(n + 1) * kFrameTime; };
    return plan;
}

// The two callers' set-up sequences: the thumbnail maker's four options and then the size; the
// join's disable, four options, size and enable.
enum class SetUpSequence
{
    Thumbnail,
    Join,
};

HRESULT ApplySetUp(IVexoraResize* resize, SetUpSequence setUp, long width, long height)
{
    const bool join = setUp == SetUpSequence::Join;
    // The thumbnail sequence gives -1, 0, 0, 4 and the join sequence 0, 0, -1, 4.
    // SettingsRoundTripThroughTheCommonMemoryBlock lists the same values again, so change both
    // together.
    const long options[4] = {join ? 0 : -1, 0, join ? -1 : 0, 4};
    // A braced list is evaluated from left to right, so the setters run in the order written. All
    // of them run even when one fails; the loop below then returns the first failure.
    const HRESULT steps[] = {
        join ? resize->put_Enabled(0) : S_OK, resize->put_Option1(options[0]),       resize->put_Option2(options[1]),
        resize->put_Option3(options[2]),      resize->put_Option4(options[3]),       resize->put_OutputWidth(width),
        resize->put_OutputHeight(height),     join ? resize->put_Enabled(-1) : S_OK,
    };
    for (const HRESULT hr : steps)
    {
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}

// The processor as the convert control gets it: its moniker name found in its category's listing.
HRESULT BindResizeProcessor(ComPtr<IBaseFilter>& filter)
{
    const ComPtr<IMoniker> moniker = ListedMoniker(kResizeMoniker);
    if (!moniker)
    {
        // Turns a name that is not listed into a failure code, so the caller's assertion reports
        // it and no null moniker is used.
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    return moniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive()));
}

// The processor created through the registered module's class factory.
HRESULT CreateResizeProcessor(ComPtr<IBaseFilter>& filter)
{
    return CoCreateInstance(CLSID_VexoraResize, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                            reinterpret_cast<void**>(filter.Receive()));
}

class ResizeProcessorTest : public testing::Test
{
protected:
    void SetUp() override { RegisterModules(); }

    // Outlives the filters and graphs that the test bodies hold in local variables, since members
    // are destroyed after the body returns.
    ComApartment com;
};

TEST_F(ResizeProcessorTest, ListedInTheVideoProcessorCategoryUnderItsMonikerName)
{
    const RegisteredFilter entry = FindRegisteredFilter(CLSID_VexoraVideoProcessorCategory, CLSID_VexoraResize);
    ASSERT_TRUE(entry.found);
    // The whole name must match, because BindResizeProcessor looks the processor up by this text.
    EXPECT_EQ(entry.displayName, kResizeMoniker);
    EXPECT_EQ(entry.friendlyName, L"Vexora Resize Processor");

    // Both processor categories exist; the audio one may list nothing.
    const std::wstring categories = L"CLSID\\" + RegistryGuidText(CLSID_ActiveMovieCategories) + L"\\Instance\\";
    EXPECT_TRUE(
        RegistryKeyExists(HKEY_CLASSES_ROOT, categories + RegistryGuidText(CLSID_VexoraVideoProcessorCategory)));
    EXPECT_TRUE(
        RegistryKeyExists(HKEY_CLASSES_ROOT, categories + RegistryGuidText(CLSID_VexoraAudioProcessorCategory)));
    ComPtr<ICreateDevEnum> devices;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                              reinterpret_cast<void**>(devices.Receive())));
    ComPtr<IEnumMoniker> audio;
    // For an empty category this call returns S_FALSE and no enumerator. That is still a success
    // code, so the check passes with nothing listed.
    EXPECT_HRESULT_SUCCEEDED(devices->CreateClassEnumerator(CLSID_VexoraAudioProcessorCategory, audio.Receive(), 0));

    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(BindResizeProcessor(filter));
    CLSID clsid = GUID_NULL;
    ASSERT_HRESULT_SUCCEEDED(filter->GetClassID(&clsid));
    // The object bound through the moniker must be the class that the category entry names.
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_VexoraResize));
    ComPtr<ISpecifyPropertyPages> pages;
    ASSERT_HRESULT_SUCCEEDED(
        filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(pages.Receive())));
    CAUUID ids = {};
    ASSERT_HRESULT_SUCCEEDED(pages->GetPages(&ids));
    // Asserted before the first element is read, so an empty page array ends the test here.
    ASSERT_EQ(ids.cElems, 1u);
    EXPECT_TRUE(IsEqualGUID(ids.pElems[0], CLSID_VexoraResizeAboutPage));
    // The caller of GetPages owns the array and frees it with the COM task allocator.
    CoTaskMemFree(ids.pElems);
}

struct ScaleCase
{
    const char* name;
    long inWidth;
    long inHeight; // negative: top-down source
    SetUpSequence setUp;
    long outWidth;
    long outHeight;
    // The set-up comes after both connections, so the output reconnects with the new size.
    bool afterConnecting;
};

// The cases cover shrinking and enlarging, both row orders and both set-up times. Output widths 30
// and 9 leave padding to check (90 bytes in a 92-byte row, 27 in 28), while width 100 fills its
// 300 bytes exactly.
const ScaleCase kScales[] = {
    {"thumbnail 640x480 to 100x75", 640, 480, SetUpSequence::Thumbnail, 100, 75, false},
    {"thumbnail on a connected graph", 640, 480, SetUpSequence::Thumbnail, 100, 75, true},
    {"join 13x7 up to 30x17", 13, 7, SetUpSequence::Join, 30, 17, false},
    {"join top-down 64x48 to 9x8 on a connected graph", 64, -48, SetUpSequence::Join, 9, 8, true},
};

TEST_F(ResizeProcessorTest, ScalesEveryFrameToExactlyTheSetSize)
{
    for (const ScaleCase& c : kScales)
    {
        SCOPED_TRACE(c.name);
        // Each case builds its own graph and filters, so no connection or setting carries over
        // from the one before.
        CTestGraph graph;
        ComPtr<IBaseFilter> source;
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(Rgb24Plan(c.inWidth, c.inHeight), source.Receive()));
        ASSERT_HRESULT_SUCCEEDED(CreateResizeProcessor(filter));
        ComPtr<IVexoraResize> resize;
        ASSERT_HRESULT_SUCCEEDED(filter->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(resize.Receive())));
        ComPtr<IBaseFilter> held;
        // The sink is used through a plain pointer until the end of the case, so the holder filled
        // here has to stay in scope as long.
        CTestRecordingSink* sink = CreateHeldRecordingSink(held);
        ASSERT_NE(sink, nullptr);
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(filter.Get(), L"resize"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), L"sink"));
        long value = 0;
        // The input size is known only from a connection, so before one the getter fails with this
        // code.
        EXPECT_EQ(resize->get_InputWidth(&value), VFW_E_NOT_CONNECTED);
        if (!c.afterConnecting)
        {
            ASSERT_HRESULT_SUCCEEDED(ApplySetUp(resize.Get(), c.setUp, c.outWidth, c.outHeight));
        }
        // The input is connected first, since the processor's output type follows from the picture
        // it receives.
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), filter.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(filter.Get(), sink->Filter()));
        ASSERT_HRESULT_SUCCEEDED(resize->get_InputWidth(&value));
        EXPECT_EQ(value, c.inWidth);
        ASSERT_HRESULT_SUCCEEDED(resize->get_InputHeight(&value));
        // The height is reported without its sign: a top-down source of -48 reads as 48.
        EXPECT_EQ(value, labs(c.inHeight));
        if (c.afterConnecting)
        {
            // With no size set yet, the first connection carries the source's own width. This
            // shows that the new width seen later comes from the reconnection.
            EXPECT_EQ(sink->ConnectedHeader().biWidth, c.inWidth);
            ASSERT_HRESULT_SUCCEEDED(ApplySetUp(resize.Get(), c.setUp, c.outWidth, c.outHeight));
        }

        // Read only after both set-up branches, so on a connected graph this is the type agreed
        // when the output reconnected.
        const CMediaType out = sink->ConnectedType();
        EXPECT_TRUE(IsEqualGUID(*out.Subtype(), MEDIASUBTYPE_RGB24));
        ASSERT_GE(out.FormatLength(), sizeof(VIDEOINFOHEADER));
        // Where the thumbnail maker reads the size: bytes 52 to 59 of the format block.
        LONG width = 0;
        LONG height = 0;
        // In a VIDEOINFOHEADER the bitmap header starts at byte 48 and opens with its 4-byte size,
        // which puts the width at 52 and the height at 56.
        memcpy(&width, out.Format() + 52, 4);
        memcpy(&height, out.Format() + 56, 4);
        EXPECT_EQ(width, c.outWidth);
        // The set height is positive, so the output is bottom-up even when the source is top-down.
        EXPECT_EQ(height, c.outHeight);
        EXPECT_EQ(sink->ConnectedHeader().biBitCount, 24);

        ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, {sink}, 10000));
        const std::vector<TestSample> samples = sink->Samples();
        // An assertion, because the loop below indexes the samples up to kFrames.
        ASSERT_EQ(samples.size(), static_cast<size_t>(kFrames));
        const size_t stride = Rgb24Stride(c.outWidth);
        const long inRows = labs(c.inHeight);
        for (int n = 0; n < kFrames; n++)
        {
            const std::vector<BYTE>& d = samples[n].data;
            ASSERT_EQ(d.size(), stride * c.outHeight);
            EXPECT_EQ(samples[n].start, REFERENCE_TIME(n) * kFrameTime);
            // Mismatches are counted and checked once for each frame, so a bad frame gives one
            // message and not one for each pixel.
            int wrong = 0;
            for (long y = 0; y < c.outHeight; y++)
            {
                for (long x = 0; x < c.outWidth; x++)
                {
                    // The source pixel under the output pixel's position.
                    BYTE expected[3];
                    // Integer division rounds down to a single source pixel, with no blending.
                    // From 640x480 to 100x75, output pixel (99, 74) takes source pixel (633, 473);
                    // from 13 to 30 columns, column 29 takes column 12.
                    PatternPixel(x * c.inWidth / c.outWidth, y * inRows / c.outHeight, n, expected);
                    wrong += memcmp(&d[stride * y + x * 3], expected, 3) != 0;
                }
                for (size_t pad = c.outWidth * 3; pad < stride; pad++)
                {
                    // Padding in the output must be zero, although the source fills its own with
                    // 0xEE.
                    wrong += d[stride * y + pad] != 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "frame " << n;
        }
    }
}

TEST_F(ResizeProcessorTest, DisabledOrWithoutASizeItPassesFramesAtTheirOwnSize)
{
    // Each case lacks one thing scaling needs: the first is switched off with a full size, the
    // second is enabled but has no height.
    const struct
    {
        const char* name;
        long enabled;
        long width;
        long height;
    } cases[] = {
        {"disabled with a size", 0, 20, 10},
        {"enabled with only a width", -1, 20, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestGraph graph;
        ComPtr<IBaseFilter> source;
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(Rgb24Plan(33, 11), source.Receive()));
        ASSERT_HRESULT_SUCCEEDED(CreateResizeProcessor(filter));
        ComPtr<IVexoraResize> resize;
        ASSERT_HRESULT_SUCCEEDED(filter->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(resize.Receive())));
        ASSERT_HRESULT_SUCCEEDED(resize->put_Enabled(c.enabled));
        ASSERT_HRESULT_SUCCEEDED(resize->put_OutputWidth(c.width));
        ASSERT_HRESULT_SUCCEEDED(resize->put_OutputHeight(c.height));
        ComPtr<IBaseFilter> held;
        CTestRecordingSink* sink = CreateHeldRecordingSink(held);
        ASSERT_NE(sink, nullptr);
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(filter.Get(), L"resize"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), L"sink"));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), filter.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(filter.Get(), sink->Filter()));
        EXPECT_EQ(sink->ConnectedHeader().biWidth, 33);
        EXPECT_EQ(sink->ConnectedHeader().biHeight, 11);
        ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, {sink}, 10000));
        ASSERT_EQ(sink->SampleCount(), static_cast<size_t>(kFrames));
        // A row of 33 pixels takes 99 bytes, padded to 100, so the 11 rows make 1100 bytes.
        EXPECT_EQ(sink->LastSample().data.size(), Rgb24Stride(33) * 11);
    }
}

// A picture no sample can hold (its 24-bit size passes 2 GB, or wraps a 32-bit `long` to 0) is
// refused before any frame arrives, so a small frame is never scaled as if it held it.
TEST_F(ResizeProcessorTest, RefusesPicturesNoSampleCanHold)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateResizeProcessor(filter));
    ComPtr<IPin> in;
    // The input pin is asked directly through QueryAccept, so no graph, source or buffer of these
    // sizes is needed.
    ASSERT_HRESULT_SUCCEEDED(FindPin(filter.Get(), PINDIR_INPUT, 0, in));
    // 30000x30000 needs 2,700,000,000 bytes, above the 2,147,483,647 a long holds. A row of 21845
    // pixels pads to 65536 bytes, and 65536 such rows make exactly 2^32, which wraps to 0.
    // LONG_MIN has no positive counterpart in a long, and a width of 0 gives no picture.
    const struct
    {
        long width;
        long height;
        HRESULT accepted;
    } cases[] = {
        {640, 480, S_OK},         {640, -480, S_OK},      {30000, 30000, S_FALSE},  {21845, 65536, S_FALSE},
        {21845, -65536, S_FALSE}, {4, LONG_MIN, S_FALSE}, {0x7FFFFFFF, 1, S_FALSE}, {0, 480, S_FALSE},
    };
    for (const auto& c : cases)
    {
        CMediaType mt;
        ASSERT_HRESULT_SUCCEEDED(
            MakeVideoType(&mt, MEDIASUBTYPE_RGB24, 24, BI_RGB, c.width, c.height, kFrameTime, NULL));
        // A refusal is S_FALSE, which is a success code, so the exact value is compared; a
        // SUCCEEDED check would pass for both answers.
        EXPECT_EQ(in->QueryAccept(&mt), c.accepted) << c.width << "x" << c.height;
    }
}

TEST_F(ResizeProcessorTest, SettingsRoundTripThroughTheCommonMemoryBlock)
{
    const SetUpSequence setUps[] = {SetUpSequence::Thumbnail, SetUpSequence::Join};
    for (const SetUpSequence setUp : setUps)
    {
        SCOPED_TRACE(setUp == SetUpSequence::Join ? "join" : "thumbnail");
        ComPtr<IBaseFilter> first;
        ComPtr<IBaseFilter> second;
        ASSERT_HRESULT_SUCCEEDED(CreateResizeProcessor(first));
        ASSERT_HRESULT_SUCCEEDED(CreateResizeProcessor(second));
        ComPtr<IVexoraResize> from;
        ComPtr<IVexoraResize> to;
        ASSERT_HRESULT_SUCCEEDED(first->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(from.Receive())));
        ASSERT_HRESULT_SUCCEEDED(second->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(to.Receive())));
        ASSERT_HRESULT_SUCCEEDED(ApplySetUp(from.Get(), setUp, 320, 8));
        // The receiving processor is disabled first, so the enabled state read back below has to
        // come from the block.
        ASSERT_HRESULT_SUCCEEDED(to->put_Enabled(0));

        ComPtr<IKMMCommon> fromCommon;
        ComPtr<IKMMCommon> toCommon;
        ASSERT_HRESULT_SUCCEEDED(first->QueryInterface(IID_IKMMCommon, reinterpret_cast<void**>(fromCommon.Receive())));
        ASSERT_HRESULT_SUCCEEDED(second->QueryInterface(IID_IKMMCommon, reinterpret_cast<void**>(toCommon.Receive())));
        BSTR name = NULL;
        ASSERT_HRESULT_SUCCEEDED(fromCommon->get_FilterName(&name));
        EXPECT_STREQ(name, L"Vexora Resize Processor");
        SysFreeString(name);
        LONG size = 0;
        // Called without a buffer, WriteToMemory only reports the size needed; the second call
        // fills a block of that size.
        ASSERT_HRESULT_SUCCEEDED(fromCommon->WriteToMemory(NULL, &size));
        ASSERT_EQ(size, 28);
        std::vector<BYTE> block(size);
        ASSERT_HRESULT_SUCCEEDED(fromCommon->WriteToMemory(block.data(), &size));
        ASSERT_HRESULT_SUCCEEDED(toCommon->LoadFromMemory(block.data()));
        // The refused null load stands between the real load and the reads below, so it must also
        // leave the loaded settings as they are.
        EXPECT_EQ(toCommon->LoadFromMemory(NULL), E_POINTER);

        long value = 0;
        ASSERT_HRESULT_SUCCEEDED(to->get_Enabled(&value));
        // The thumbnail sequence never calls put_Enabled, so in that case this also shows that a
        // new processor starts enabled.
        EXPECT_EQ(value, -1);
        ASSERT_HRESULT_SUCCEEDED(to->get_OutputWidth(&value));
        EXPECT_EQ(value, 320);
        ASSERT_HRESULT_SUCCEEDED(to->get_OutputHeight(&value));
        EXPECT_EQ(value, 8);
        long options[4] = {};
        ASSERT_HRESULT_SUCCEEDED(to->GetOptions(&options[0], &options[1], &options[2], &options[3]));
        const long expected[4] = {setUp == SetUpSequence::Join ? 0 : -1, 0, setUp == SetUpSequence::Join ? -1 : 0, 4};
        EXPECT_EQ(0, memcmp(options, expected, sizeof options));
    }
}

} // namespace
