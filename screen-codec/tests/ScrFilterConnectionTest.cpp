// Connection rules of the codec filters and their transform base, stopping
// while samples flow, and blocking the output for a reconnection while the
// graph runs.
#include "AdoptReference.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ScrFilterTestGraph.h"
#include "ScrFormatTail.h"
#include "TestGraphPins.h"
#include "TorvexEncoder.h"
#include "WaitUntil.h"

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
    const ComPtr<IPin> in = AdoptReference(FindPin(pFilter, L"In"));
    return in ? in->QueryAccept(&mt) : E_FAIL;
}

// The samples of test pictures, at the test frame rate.
TestStreamPlan PicturePlan(const ScrTestPictures& pictures, const std::vector<TestSample>& samples)
{
    return PlanOfSamples(RgbVideoType(pictures.Width(), pictures.Height(), 24, MEDIASUBTYPE_RGB24), samples,
                         kScrFrameTime);
}

// The source's samples through the encoder and the decoder into a sink
// taking the decoded pictures.
class EncodeDecodeGraph
{
public:
    explicit EncodeDecodeGraph(const TestStreamPlan& plan)
        : source(AdoptReference(CTestPushSource::Create(plan))), encoder(CreateFilter(CLSID_ScrEncoder)),
          decoder(CreateFilter(CLSID_ScrDecoder)),
          sink(AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24)))
    {
    }

    HRESULT Connect()
    {
        if (!source || !encoder || !decoder || !sink)
            return E_FAIL;
        HRESULT hr = graph.Add(source.Get(), L"Source");
        if (SUCCEEDED(hr))
            hr = graph.Add(encoder.Get(), L"Encoder");
        if (SUCCEEDED(hr))
            hr = graph.Add(decoder.Get(), L"Decoder");
        if (SUCCEEDED(hr))
            hr = graph.Add(sink.Get(), L"Sink");
        if (SUCCEEDED(hr))
            hr = graph.ConnectDirect(source.Get(), encoder.Get());
        if (SUCCEEDED(hr))
            hr = graph.ConnectDirect(encoder.Get(), decoder.Get());
        if (SUCCEEDED(hr))
            hr = graph.ConnectDirect(decoder.Get(), sink.Get());
        return hr;
    }

    CTestGraph graph;
    const ComPtr<CTestPushSource> source;
    const ComPtr<IBaseFilter> encoder;
    const ComPtr<IBaseFilter> decoder;
    const ComPtr<CTestRecordingSink> sink;
};
} // namespace

TEST_F(ScrFilterConnection, EncoderTakesOnlyCodableBottomUpRgb24)
{
    const ComPtr<IBaseFilter> encoder = CreateFilter(CLSID_ScrEncoder);
    ASSERT_TRUE(encoder);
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
        {"wider than a screen", RgbVideoType(16385, 4, 24, MEDIASUBTYPE_RGB24), S_FALSE},
        {"image size past 256 MB", RgbVideoType(16384, 5462, 24, MEDIASUBTYPE_RGB24), S_FALSE},
        {"no video info", noFormat, S_FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepts(encoder.Get(), c.type), c.expected) << c.name;

    // A top-down source does not connect at all.
    CTestGraph graph;
    const ComPtr<CTestPushSource> source = AdoptReference(
        CTestPushSource::Create(PlanOfSamples(RgbVideoType(64, -48, 24, MEDIASUBTYPE_RGB24), {}, kScrFrameTime)));
    graph.Add(source.Get(), L"Source");
    graph.Add(encoder.Get(), L"Encoder");
    EXPECT_FALSE(SUCCEEDED(graph.ConnectDirect(source.Get(), encoder.Get())));
}

TEST_F(ScrFilterConnection, DecoderTakesOnlyTheExactKscrFormat)
{
    const ComPtr<IBaseFilter> decoder = CreateFilter(CLSID_ScrDecoder);
    ASSERT_TRUE(decoder);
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
        {"wider than a screen", KscrType(16385, 4), S_FALSE},
        {"16384 x 16384: image size past 256 MB", KscrType(16384, 16384), S_FALSE},
        {"23000 x 23000", KscrType(23000, 23000), S_FALSE},
        {"rgb24", RgbVideoType(64, 48, 24, MEDIASUBTYPE_RGB24), S_FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepts(decoder.Get(), c.type), c.expected) << c.name;
}

TEST_F(ScrFilterConnection, PinsAreFoundByEitherNameAndOutputFollowsInput)
{
    const ComPtr<IBaseFilter> decoder = CreateFilter(CLSID_ScrDecoder);
    ASSERT_TRUE(decoder);
    const ComPtr<IPin> in = AdoptReference(FindPin(decoder.Get(), L"In"));
    const ComPtr<IPin> xformIn = AdoptReference(FindPin(decoder.Get(), L"XForm In"));
    EXPECT_TRUE(in);
    EXPECT_EQ(in.Get(), xformIn.Get());
    IPin* pNone = reinterpret_cast<IPin*>(1);
    EXPECT_EQ(decoder->FindPin(L"Input", &pNone), VFW_E_NOT_FOUND);
    EXPECT_EQ(pNone, nullptr);

    // Before the input connects the output offers no type and cannot connect.
    const ComPtr<IPin> out = AdoptReference(FindPin(decoder.Get(), L"XForm Out"));
    ASSERT_TRUE(out);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(out->EnumMediaTypes(types.Receive()), S_OK);
    AM_MEDIA_TYPE* pmt = nullptr;
    EXPECT_EQ(types->Next(1, &pmt, nullptr), S_FALSE);
    CTestGraph graph;
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24));
    graph.Add(decoder.Get(), L"Decoder");
    graph.Add(sink.Get(), L"Sink");
    EXPECT_FALSE(SUCCEEDED(graph.ConnectDirect(decoder.Get(), sink.Get())));
}

// The graph stops while frames flow (after none, one or two reached the
// sink) and while the settings change from another thread; with the locks
// taken in one order this always returns.
TEST_F(ScrFilterConnection, StopsWhileFramesFlowAndSettingsChange)
{
    const ScrTestPictures pictures(64, 48);
    std::vector<TestSample> samples = PictureSamples(pictures, 6);
    for (int copy = 0; copy < 6; ++copy)
        samples.insert(samples.end(), samples.begin(), samples.begin() + 6);
    EncodeDecodeGraph chain(PicturePlan(pictures, samples));
    ASSERT_EQ(chain.Connect(), S_OK);
    ComPtr<ITorvexEncoder> settings;
    ASSERT_EQ(chain.encoder.As(IID_ITorvexEncoder, settings), S_OK);
    ComPtr<IMediaControl> control;
    ASSERT_EQ(chain.graph.Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive())),
              S_OK);

    std::atomic<bool> done{false};
    std::thread settingsThread([&] {
        const ComApartment com;
        for (LONG n = 0; !done; ++n)
        {
            settings->put_KeyFrameSpace(n % 5);
            settings->put_QFactor(static_cast<BYTE>(1 + n % 9));
        }
    });
    for (int run = 0; run < 20; ++run)
    {
        chain.sink->ClearSamples();
        EXPECT_TRUE(SUCCEEDED(control->Run())) << run;
        const size_t frames = static_cast<size_t>(run % 3);
        EXPECT_TRUE(WaitUntil([&] { return chain.sink->Samples().size() >= frames; }, 10000)) << run;
        EXPECT_EQ(control->Stop(), S_OK) << run;
    }
    done = true;
    settingsThread.join();
}

// Stop while the decoded picture is held downstream (inside both filters'
// deliveries, as a renderer waiting for its time holds it) returns.
TEST_F(ScrFilterConnection, StopsWhileADeliveryIsHeldDownstream)
{
    const ScrTestPictures pictures(64, 48);
    EncodeDecodeGraph chain(PicturePlan(pictures, PictureSamples(pictures, 30)));
    ASSERT_EQ(chain.Connect(), S_OK);
    chain.sink->SetBlocking(true);
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SUCCEEDED(chain.graph.Run()));
        ASSERT_TRUE(chain.sink->WaitForBlockedSample(10000));
        ASSERT_EQ(chain.graph.Stop(), S_OK);
    }
}

// A reconnection while the graph runs blocks the encoder's output between two
// deliveries: the block waits for the delivery in progress and holds the
// stream until the pin is unblocked, no frame lost; and Stop does not wait
// for a delivery waiting on the blocked pin, nor leaves the pin blocked.
TEST_F(ScrFilterConnection, BlockingTheOutputWaitsForTheDeliveryHoldsTheStreamAndGivesWayToStop)
{
    const ScrTestPictures pictures(64, 48);
    // Seekable, so the test can see how far the source got (and the graph
    // seeks it where it stopped).
    TestStreamPlan plan = PicturePlan(pictures, PictureSamples(pictures, 30));
    plan.seekable = true;
    EncodeDecodeGraph chain(plan);
    ASSERT_EQ(chain.Connect(), S_OK);
    const ComPtr<IPin> out = AdoptReference(FindPin(chain.encoder.Get(), L"Out"));
    ASSERT_TRUE(out);
    ComPtr<IPinFlowControl> flow;
    ASSERT_EQ(out.As(IID_IPinFlowControl, flow), S_OK);
    ComPtr<IPin> sourcePin;
    ASSERT_EQ(FindPin(chain.source.Get(), PINDIR_OUTPUT, 0, sourcePin), S_OK);
    ComPtr<IMediaSeeking> sourceSeeking;
    ASSERT_EQ(sourcePin.As(IID_IMediaSeeking, sourceSeeking), S_OK);
    const auto rewind = [&]() {
        LONGLONG start = 0;
        return sourceSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning);
    };

    // From the first picture on, blocks the pin while that picture is held
    // in the sink; true once the block holds.
    const auto blockAfterFirstPicture = [&]() {
        chain.sink->ClearSamples();
        chain.sink->SetBlocking(true);
        if (FAILED(rewind()) || FAILED(chain.graph.Run()) || !chain.sink->WaitForBlockedSample(10000))
            return false;
        CAMEvent blocked(TRUE);
        const HRESULT hr = flow->Block(AM_PIN_FLOW_CONTROL_BLOCK, blocked);
        EXPECT_EQ(hr, S_FALSE) << "the block waits for the delivery in progress";
        EXPECT_FALSE(blocked.Check());
        chain.sink->SetBlocking(false);
        return blocked.Wait(10000) != FALSE;
    };

    ASSERT_TRUE(blockAfterFirstPicture());
    EXPECT_EQ(flow->Block(AM_PIN_FLOW_CONTROL_BLOCK, NULL), VFW_E_PIN_ALREADY_BLOCKED);
    EXPECT_EQ(chain.sink->Samples().size(), 1u);
    ASSERT_EQ(flow->Block(0, NULL), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return chain.sink->EndOfStreamCount() == 1; }, 10000));
    std::vector<TestSample> decoded = chain.sink->Samples();
    ASSERT_EQ(decoded.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(decoded[i].data, pictures.Frame(i)) << i;
    ASSERT_EQ(chain.graph.Stop(), S_OK);

    ASSERT_TRUE(blockAfterFirstPicture());
    // The source filled the second picture: its thread delivers it into the
    // encoder, which waits for the blocked pin.
    ASSERT_TRUE(WaitUntil(
        [&] {
            LONGLONG position = 0;
            return SUCCEEDED(sourceSeeking->GetCurrentPosition(&position)) && position >= 2 * kScrFrameTime;
        },
        10000));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        const ComApartment com;
        EXPECT_EQ(chain.graph.Stop(), S_OK);
        stopped = true;
    });
    const bool stopReturned = WaitUntil([&] { return stopped.load(); }, 10000);
    // A Stop that waits for the blocked pin never returns: the program ends here.
    ASSERT_TRUE(stopReturned) << "Stop waits for the blocked output pin";
    stopper.join();

    chain.sink->ClearSamples();
    ASSERT_EQ(rewind(), S_OK);
    ASSERT_EQ(chain.graph.RunToCompletion(10000), S_OK);
    decoded = chain.sink->Samples();
    ASSERT_EQ(decoded.size(), 30u);
    EXPECT_EQ(decoded[29].data, pictures.Frame(29));
}
