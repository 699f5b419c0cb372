// The toolkit's sample target through the registered module, fed by the toolkit's AVI source in a
// platform graph: a target naming only the major type receives a coded stream as it is, with
// its sync points, and then fails at once at the end; a target refusing a file's only stream
// fails the connection; a wait for a sample that never comes ends at its time-out; a sample's
// times and flags round-trip through their 32-bit halves.
#include <gtest/gtest.h>

#include <memory>

#include "AviTestPlans.h"
#include "CAviSourceFilter.h"
#include "CTestGraph.h"
#include "CaptureTestSupport.h"
#include "TempPath.h"
#include "ToolkitModule.h"

namespace {

const wchar_t kVideo[] = L"{73646976-0000-0010-8000-00AA00389B71}";
// As a subtype this leaves the choice open: the first test accepts with it and still connects to a
// stream that has a subtype of its own.
const wchar_t kNull[] = L"{00000000-0000-0000-0000-000000000000}";
// With a sync point on every fifth frame, 20 frames give four of them, at 0, 5, 10 and 15.
const int kFrames = 20;

// The two recorded files are shared by the suite, while the target, source and graph are new for
// each test. A streaming test calls Accept, then Connect, then runs the graph and pulls samples
// with NextSample.
class SampleTargetTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // This runs before any fixture object exists, so the member apartment is not there yet and
        // the recording needs one of its own.
        ComApartment com;
        s_video = new TempPath(L"target-video.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(kFrames), PcmPlan(6)}, s_video->Path()));
        s_audio = new TempPath(L"target-audio.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({PcmPlan(6)}, s_audio->Path()));
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also works when the set-up stopped before
        // the second file was made.
        delete s_video;
        delete s_audio;
    }

    void SetUp() override
    {
        // Must come first: the creation by class identifier below goes through the registration.
        RegisterModules();
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraSampleTarget, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraSampleTarget, reinterpret_cast<void**>(target.Receive())));
        // The same object under its second interface: the graph takes a filter, while the tests
        // call the target's own methods.
        ASSERT_HRESULT_SUCCEEDED(
            target->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(targetFilter.Receive())));
    }

    // Builds a media type object from two GUID texts and gives it to the target. Call it before
    // Connect, because this type decides which streams the target takes.
    void Accept(const wchar_t* major, const wchar_t* subtype)
    {
        ComPtr<IVexoraMediaType> type;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaType, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraMediaType, reinterpret_cast<void**>(type.Receive())));
        BSTR majorText = SysAllocString(major);
        BSTR subtypeText = SysAllocString(subtype);
        EXPECT_HRESULT_SUCCEEDED(type->put_MajorType(majorText));
        EXPECT_HRESULT_SUCCEEDED(type->put_Subtype(subtypeText));
        // An input BSTR stays the caller's under COM rules, so both texts are freed here after the
        // setters return.
        SysFreeString(majorText);
        SysFreeString(subtypeText);
        ASSERT_HRESULT_SUCCEEDED(target->put_AcceptedType(type.Get()));
    }

    // Hands back the first failing result instead of asserting, so that a test can also expect a
    // refusal. The file is loaded before the source joins the graph, and both filters are in the
    // graph before their pins are connected.
    HRESULT Connect(const std::wstring& path)
    {
        HRESULT hr = MakeFilter(CAviSourceFilter::CreateInstance, source);
        if (FAILED(hr))
        {
            return hr;
        }
        hr = source->Load(path.c_str(), NULL);
        if (FAILED(hr))
        {
            return hr;
        }
        hr = graph->Add(source.Get(), L"source");
        if (FAILED(hr))
        {
            return hr;
        }
        hr = graph->Add(targetFilter.Get(), L"target");
        if (FAILED(hr))
        {
            return hr;
        }
        return graph->ConnectDirect(source.Get(), targetFilter.Get());
    }

    // Takes the getter as a member pointer so that one helper reads every flag. Only VARIANT_TRUE
    // (-1) counts as set; another nonzero value would read as false.
    static bool Flag(HRESULT (STDMETHODCALLTYPE IVexoraSample::*getter)(VARIANT_BOOL*), IVexoraSample* sample)
    {
        VARIANT_BOOL value = VARIANT_FALSE;
        EXPECT_HRESULT_SUCCEEDED((sample->*getter)(&value));
        return value == VARIANT_TRUE;
    }

    static TempPath* s_video;
    static TempPath* s_audio;
    // Declared before the interface pointers: members are destroyed in reverse order, so the
    // pointers are released while the apartment object still exists.
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraSampleTarget> target;
    ComPtr<IBaseFilter> targetFilter;
    ComPtr<CAviSourceFilter> source;
    // Declared last and so destroyed first, before the test's own references to the filters go. A
    // test can also drop it early with reset().
    std::unique_ptr<CTestGraph> graph = std::make_unique<CTestGraph>();
};

TempPath* SampleTargetTest::s_video = NULL;
TempPath* SampleTargetTest::s_audio = NULL;

TEST_F(SampleTargetTest, MajorTypeOnlyTargetReceivesTheStreamAsItIsThenFailsAtOnce)
{
    Accept(kVideo, kNull);
    ASSERT_HRESULT_SUCCEEDED(Connect(s_video->Path()));
    ComPtr<IVexoraMediaType> connected;
    ASSERT_HRESULT_SUCCEEDED(target->get_ConnectedType(connected.Receive()));
    BSTR subtype = NULL;
    ASSERT_HRESULT_SUCCEEDED(connected->get_Subtype(&subtype));
    EXPECT_EQ(ToBstrText(subtype), L"{53545856-0000-0010-8000-00AA00389B71}"); // 'VXTS'
    ASSERT_HRESULT_SUCCEEDED(graph->Run());
    for (int n = 0; n < kFrames; ++n)
    {
        // Local to the loop body, so each sample is released before the next one is asked for.
        ComPtr<IVexoraSample> sample;
        ASSERT_HRESULT_SUCCEEDED(target->NextSample(10000, sample.Receive())) << n;
        long length = 0;
        ASSERT_HRESULT_SUCCEEDED(sample->get_ActualLength(&length));
        EXPECT_EQ(length, CodedFrameSize(n)) << n;
        VARIANT data;
        ASSERT_HRESULT_SUCCEEDED(sample->get_Data(&data));
        ASSERT_EQ(data.vt, VT_ARRAY | VT_UI1);
        BYTE* bytes = NULL;
        ASSERT_HRESULT_SUCCEEDED(SafeArrayAccessData(data.parray, reinterpret_cast<void**>(&bytes)));
        // Wrong bytes are counted and checked once, which gives one failure per frame rather than
        // one per byte.
        int wrong = 0;
        for (long i = 0; i < length; ++i)
        {
            wrong += bytes[i] != CodedFrameByte(n, i);
        }
        // The array must be unlocked before VariantClear, which cannot free a locked array.
        SafeArrayUnaccessData(data.parray);
        VariantClear(&data);
        EXPECT_EQ(wrong, 0) << n;
        EXPECT_EQ(Flag(&IVexoraSample::get_SyncPoint, sample.Get()), n % 5 == 0) << n;
    }
    // The end is known from the target's own pin: no wait for the time-out.
    ComPtr<IVexoraSample> after;
    // The limit is far above the 10000 used for real samples, so a target that waited here would
    // visibly stall the test.
    EXPECT_EQ(target->NextSample(600000, after.Receive()), HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS));
    EXPECT_HRESULT_SUCCEEDED(graph->Stop());
    // Once stopped, the target reports its state, although it had already seen the end of the
    // stream.
    EXPECT_EQ(target->NextSample(600000, after.Receive()), VFW_E_WRONG_STATE);

    // The graph, the source and the target gone, nothing of the toolkit is held any more.
    graph.reset();
    source.Reset();
    targetFilter.Reset();
    connected.Reset();
    // The target is now the only toolkit object still held, so S_FALSE shows that it alone keeps
    // the module loaded; releasing it must turn the answer to S_OK.
    EXPECT_EQ(ToolkitCanUnloadNow(), S_FALSE);
    target.Reset();
    EXPECT_EQ(ToolkitCanUnloadNow(), S_OK);
}

TEST_F(SampleTargetTest, VideoTargetRefusesAnAudioOnlyFile)
{
    Accept(kVideo, kNull);
    EXPECT_HRESULT_FAILED(Connect(s_audio->Path()));
    ComPtr<IVexoraMediaType> connected;
    // The failed attempt must leave no connected type behind.
    EXPECT_EQ(target->get_ConnectedType(connected.Receive()), VFW_E_NOT_CONNECTED);
}

TEST_F(SampleTargetTest, WaitForASampleEndsAtItsTimeOut)
{
    // The target is neither connected nor run here, and it waits out its limit. That differs from
    // a target stopped after a run, which answers VFW_E_WRONG_STATE.
    ComPtr<IVexoraSample> sample;
    EXPECT_EQ(target->NextSample(50, sample.Receive()), VFW_E_TIMEOUT);
    EXPECT_EQ(sample.Get(), nullptr);
}

TEST_F(SampleTargetTest, SampleTimesAndFlagsRoundTrip)
{
    Accept(kVideo, kNull);
    ASSERT_HRESULT_SUCCEEDED(Connect(s_video->Path()));
    ASSERT_HRESULT_SUCCEEDED(graph->Run());
    ComPtr<IVexoraSample> first;
    ASSERT_HRESULT_SUCCEEDED(target->NextSample(10000, first.Receive()));
    ComPtr<IVexoraSample> second;
    ASSERT_HRESULT_SUCCEEDED(target->NextSample(10000, second.Receive()));
    // Order of the halves: start low, start high, stop low, stop high.
    long times[4] = {};
    ASSERT_HRESULT_SUCCEEDED(second->GetTime(&times[0], &times[1], &times[2], &times[3]));
    // The second frame lasts from one frame time to two, small enough for the low halves alone, so
    // the start's high half is 0.
    EXPECT_EQ(times[0], static_cast<long>(kFrameTime));
    EXPECT_EQ(times[1], 0);
    EXPECT_EQ(times[2], static_cast<long>(2 * kFrameTime));
    // Only the first sample after the start of streaming is marked as a break; the one that
    // follows it directly is not.
    EXPECT_TRUE(Flag(&IVexoraSample::get_Discontinuity, first.Get()));
    EXPECT_FALSE(Flag(&IVexoraSample::get_Discontinuity, second.Get()));

    // A time past 32 bits, with the low half's top bit set.
    ASSERT_HRESULT_SUCCEEDED(second->SetTime(-2, 5, -1, 0x7FFFFFFF));
    // Low -2 (0xFFFFFFFE) with high 5 is 0x5FFFFFFFE, or 25769803774. If the low half were
    // sign-extended when joined, the high half would not come back as 5. The stop time is the
    // largest signed 64-bit value.
    ASSERT_HRESULT_SUCCEEDED(second->GetTime(&times[0], &times[1], &times[2], &times[3]));
    EXPECT_EQ(times[0], -2);
    EXPECT_EQ(times[1], 5);
    EXPECT_EQ(times[2], -1);
    EXPECT_EQ(times[3], 0x7FFFFFFF);
    ASSERT_HRESULT_SUCCEEDED(second->ClearTime());
    // A cleared time is reported as not set, which differs from a time of zero.
    EXPECT_EQ(second->GetTime(&times[0], &times[1], &times[2], &times[3]), VFW_E_SAMPLE_TIME_NOT_SET);
    for (auto flag : {std::make_pair(&IVexoraSample::get_SyncPoint, &IVexoraSample::put_SyncPoint),
                      std::make_pair(&IVexoraSample::get_Preroll, &IVexoraSample::put_Preroll),
                      std::make_pair(&IVexoraSample::get_Discontinuity, &IVexoraSample::put_Discontinuity)})
    {
        // Going true, false, true changes the flag both ways whatever its first value, so a setter
        // without effect cannot pass.
        for (VARIANT_BOOL value : {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE})
        {
            ASSERT_HRESULT_SUCCEEDED((second.Get()->*flag.second)(value));
            EXPECT_EQ(Flag(flag.first, second.Get()), value == VARIANT_TRUE);
        }
    }
    EXPECT_HRESULT_SUCCEEDED(graph->Stop());
}

} // namespace
