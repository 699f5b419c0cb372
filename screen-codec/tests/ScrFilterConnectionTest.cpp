// Connection rules of the codec filters and their transform base, and
// stopping while samples flow.
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ScrFilterTestGraph.h"
#include "ScrFormatTail.h"
#include "TestGraphPins.h"
#include "TorvexEncoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {
class ScrFilterConnection : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(ScrFilterModules::Register())); }

    ScrFilterModules m_modules;
};

// The decoder's input type: the encoder's 100-byte block.
CMediaType KscrType(LONG width, LONG height, ULONG formatBytes = 100, const char* tag = "Kova", WORD bitCount = 24)
{
    CMediaType mt = RgbVideoType(width, height, bitCount, MEDIASUBTYPE_KSCR);
    CMediaType kscr;
    BYTE* block = kscr.AllocFormatBuffer(formatBytes);
    std::memset(block, 0, formatBytes);
    std::memcpy(block, mt.Format(), sizeof(VIDEOINFOHEADER));
    BITMAPINFOHEADER* header = &reinterpret_cast<VIDEOINFOHEADER*>(block)->bmiHeader;
    header->biSize = 52;
    header->biCompression = kScrFourCC;
    SCR_FORMAT_TAIL tail;
    ScrFillFormatTail(&tail);
    std::memcpy(tail.tag, tag, 4);
    if (formatBytes >= 100)
        std::memcpy(block + 88, &tail, sizeof tail);
    kscr.SetType(&MEDIATYPE_Video);
    kscr.SetSubtype(&MEDIASUBTYPE_KSCR);
    kscr.SetFormatType(&FORMAT_VideoInfo);
    kscr.SetTemporalCompression(TRUE);
    return kscr;
}

HRESULT Accepts(IBaseFilter* pFilter, const CMediaType& mt)
{
    IPin* pIn = FindPin(pFilter, L"In");
    if (pIn == NULL)
        return E_FAIL;
    const HRESULT hr = pIn->QueryAccept(&mt);
    pIn->Release();
    return hr;
}
} // namespace

TEST_F(ScrFilterConnection, EncoderTakesOnlyCodableBottomUpRgb24)
{
    IBaseFilter* pEncoder = CreateFilter(CLSID_ScrEncoder);
    ASSERT_NE(pEncoder, nullptr);
    CMediaType noFormat = RgbVideoType(64, 48, 24, MEDIASUBTYPE_RGB24);
    noFormat.SetFormatType(&FORMAT_None);
    struct Case
    {
        const char* name;
        CMediaType type;
        HRESULT expected;
    };
    const Case cases[] = {
        {"rgb24", RgbVideoType(64, 48, 24, MEDIASUBTYPE_RGB24), S_OK},
        {"rgb32", RgbVideoType(64, 48, 32, MEDIASUBTYPE_RGB32), S_FALSE},
        {"rgb565", RgbVideoType(64, 48, 16, MEDIASUBTYPE_RGB565), S_FALSE},
        {"top-down rgb24", RgbVideoType(64, -48, 24, MEDIASUBTYPE_RGB24), S_FALSE},
        {"image size beyond 32 bits", RgbVideoType(65535, 65535, 24, MEDIASUBTYPE_RGB24), S_FALSE},
        {"wider than frame coordinates", RgbVideoType(70000, 4, 24, MEDIASUBTYPE_RGB24), S_FALSE},
        {"no video info", noFormat, S_FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepts(pEncoder, c.type), c.expected) << c.name;

    // A top-down source does not connect at all.
    CTestGraph graph;
    CTestPushSource* pSource =
        CTestPushSource::Create(PlanOfSamples(RgbVideoType(64, -48, 24, MEDIASUBTYPE_RGB24), {}, kScrFrameTime));
    graph.Add(pSource, L"Source");
    graph.Add(pEncoder, L"Encoder");
    EXPECT_FALSE(SUCCEEDED(graph.ConnectDirect(pSource, pEncoder)));
    pSource->Release();
    pEncoder->Release();
}

TEST_F(ScrFilterConnection, DecoderTakesOnlyTheExactKscrFormat)
{
    IBaseFilter* pDecoder = CreateFilter(CLSID_ScrDecoder);
    ASSERT_NE(pDecoder, nullptr);
    struct Case
    {
        const char* name;
        CMediaType type;
        HRESULT expected;
    };
    const Case cases[] = {
        {"encoder's format", KscrType(64, 48), S_OK},
        {"112-byte block", KscrType(64, 48, 112), S_FALSE},
        {"88-byte block", KscrType(64, 48, 88), S_FALSE},
        {"other tag", KscrType(64, 48, 100, "Kovb"), S_FALSE},
        {"32 bits", KscrType(64, 48, 100, "Kova", 32), S_FALSE},
        {"top-down", KscrType(64, -48), S_FALSE},
        {"image size beyond 32 bits", KscrType(65535, 65535), S_FALSE},
        {"rgb24", RgbVideoType(64, 48, 24, MEDIASUBTYPE_RGB24), S_FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepts(pDecoder, c.type), c.expected) << c.name;
    pDecoder->Release();
}

TEST_F(ScrFilterConnection, PinsAreFoundByEitherNameAndOutputFollowsInput)
{
    IBaseFilter* pDecoder = CreateFilter(CLSID_ScrDecoder);
    ASSERT_NE(pDecoder, nullptr);
    IPin* pIn = FindPin(pDecoder, L"In");
    IPin* pXFormIn = FindPin(pDecoder, L"XForm In");
    EXPECT_NE(pIn, nullptr);
    EXPECT_EQ(pIn, pXFormIn);
    IPin* pNone = reinterpret_cast<IPin*>(1);
    EXPECT_EQ(pDecoder->FindPin(L"Input", &pNone), VFW_E_NOT_FOUND);
    EXPECT_EQ(pNone, nullptr);

    // Before the input connects the output offers no type and cannot connect.
    IPin* pOut = FindPin(pDecoder, L"XForm Out");
    ASSERT_NE(pOut, nullptr);
    IEnumMediaTypes* pEnum = nullptr;
    ASSERT_EQ(pOut->EnumMediaTypes(&pEnum), S_OK);
    AM_MEDIA_TYPE* pmt = nullptr;
    EXPECT_EQ(pEnum->Next(1, &pmt, nullptr), S_FALSE);
    pEnum->Release();
    CTestGraph graph;
    CTestRecordingSink* pSink = CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
    graph.Add(pDecoder, L"Decoder");
    graph.Add(pSink, L"Sink");
    EXPECT_FALSE(SUCCEEDED(graph.ConnectDirect(pDecoder, pSink)));
    pSink->Release();
    pOut->Release();
    pXFormIn->Release();
    pIn->Release();
    pDecoder->Release();
}

// The graph stops while frames flow and while the settings change from
// another thread; with the locks taken in one order this always returns.
TEST_F(ScrFilterConnection, StopsWhileFramesFlowAndSettingsChange)
{
    const ScrTestPictures pictures(64, 48);
    std::vector<TestSample> samples = PictureSamples(pictures, 6);
    for (int copy = 0; copy < 6; ++copy)
        samples.insert(samples.end(), samples.begin(), samples.begin() + 6);
    CTestGraph graph;
    CTestPushSource* pSource =
        CTestPushSource::Create(PlanOfSamples(RgbVideoType(64, 48, 24, MEDIASUBTYPE_RGB24), samples, kScrFrameTime));
    IBaseFilter* pEncoder = CreateFilter(CLSID_ScrEncoder);
    IBaseFilter* pDecoder = CreateFilter(CLSID_ScrDecoder);
    CTestRecordingSink* pSink = CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
    ASSERT_NE(pEncoder, nullptr);
    graph.Add(pSource, L"Source");
    graph.Add(pEncoder, L"Encoder");
    graph.Add(pDecoder, L"Decoder");
    graph.Add(pSink, L"Sink");
    ASSERT_EQ(graph.ConnectDirect(pSource, pEncoder), S_OK);
    ASSERT_EQ(graph.ConnectDirect(pEncoder, pDecoder), S_OK);
    ASSERT_EQ(graph.ConnectDirect(pDecoder, pSink), S_OK);
    ITorvexEncoder* pSettings = nullptr;
    ASSERT_EQ(pEncoder->QueryInterface(IID_ITorvexEncoder, reinterpret_cast<void**>(&pSettings)), S_OK);
    IMediaControl* pControl = nullptr;
    ASSERT_EQ(graph.Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl)), S_OK);

    std::atomic<bool> done{false};
    std::thread settings([&] {
        const ComApartment com;
        for (LONG n = 0; !done; ++n)
        {
            pSettings->put_KeyFrameSpace(n % 5);
            pSettings->put_QFactor(static_cast<BYTE>(1 + n % 9));
        }
    });
    for (int run = 0; run < 20; ++run)
    {
        EXPECT_TRUE(SUCCEEDED(pControl->Run())) << run;
        Sleep(run % 3);
        EXPECT_EQ(pControl->Stop(), S_OK) << run;
    }
    done = true;
    settings.join();
    pControl->Release();
    pSettings->Release();
    pSink->Release();
    pDecoder->Release();
    pEncoder->Release();
    pSource->Release();
}
