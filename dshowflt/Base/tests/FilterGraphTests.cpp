// The base classes in a real platform filter graph: source -> dynamic transform (CDynamicOutputPin,
// CPosPassThru) -> copy transform (CTransformFilter) -> sink.
#include <cstring>
#include <vector>

#include "TestGraph.h"
#include "TestIds.h"

namespace {

IPin* PinOf(CBaseFilter* pFilter, int n)
{
    return pFilter->GetPin(n);
}

// The frame number the test source writes into the first 4 bytes of each frame.
LONG FrameOf(const TestSample& sample)
{
    LONG frame = -1;
    if (sample.data.size() >= sizeof(frame))
    {
        std::memcpy(&frame, sample.data.data(), sizeof(frame));
    }
    return frame;
}

class FilterGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                                  reinterpret_cast<void**>(&m_graph)));
        m_source = MakeFilter<CTestSource>(CTestSource::CreateInstance);
        m_dynamic = MakeFilter<CTestDynamicTransform>(CTestDynamicTransform::CreateInstance);
        m_copy = MakeFilter<CTestCopyTransform>(CTestCopyTransform::CreateInstance);
        m_sink = MakeFilter<CTestSink>(CTestSink::CreateInstance);
        ASSERT_TRUE(m_source && m_dynamic && m_copy && m_sink);
        ASSERT_HRESULT_SUCCEEDED(m_graph->AddFilter(m_source, L"Source"));
        ASSERT_HRESULT_SUCCEEDED(m_graph->AddFilter(m_dynamic, L"Dynamic"));
        ASSERT_HRESULT_SUCCEEDED(m_graph->AddFilter(m_copy, L"Copy"));
        ASSERT_HRESULT_SUCCEEDED(m_graph->AddFilter(m_sink, L"Sink"));
        ASSERT_HRESULT_SUCCEEDED(m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_control)));
        ASSERT_HRESULT_SUCCEEDED(m_graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&m_events)));
    }

    void TearDown() override
    {
        if (m_control != NULL)
        {
            m_control->Stop();
            m_control->Release();
        }
        if (m_events != NULL)
        {
            m_events->Release();
        }
        if (m_graph != NULL)
        {
            m_graph->Release();
        }
        ReleaseFilter(m_source);
        ReleaseFilter(m_dynamic);
        ReleaseFilter(m_copy);
        ReleaseFilter(m_sink);
    }

    void ConnectAll()
    {
        ASSERT_HRESULT_SUCCEEDED(m_graph->ConnectDirect(PinOf(m_source, 0), PinOf(m_dynamic, 0), NULL));
        ASSERT_HRESULT_SUCCEEDED(m_graph->ConnectDirect(PinOf(m_dynamic, 1), PinOf(m_copy, 0), NULL));
        ASSERT_HRESULT_SUCCEEDED(m_graph->ConnectDirect(PinOf(m_copy, 1), PinOf(m_sink, 0), NULL));
    }

    // Runs until the sink saw end of stream and the graph reported EC_COMPLETE. (The graph
    // manager under test keeps the completion of an earlier run, so WaitForCompletion cannot
    // tell the runs apart; its event queue can.)
    void RunToCompletion()
    {
        m_sink->ClearSamples();
        const LONG endsBefore = m_sink->EndOfStreamCount();
        ASSERT_HRESULT_SUCCEEDED(m_control->Run());
        for (int i = 0; i < 2000 && m_sink->EndOfStreamCount() == endsBefore; i++)
        {
            Sleep(5);
        }
        ASSERT_EQ(endsBefore + 1, m_sink->EndOfStreamCount());
        bool complete = false;
        long code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
        while (!complete && m_events->GetEvent(&code, &param1, &param2, 5000) == S_OK)
        {
            complete = code == EC_COMPLETE;
            m_events->FreeEventParams(code, param1, param2);
        }
        EXPECT_TRUE(complete);
    }

    void ExpectFrames(LONG count)
    {
        const std::vector<TestSample> samples = m_sink->Samples();
        EXPECT_EQ(static_cast<size_t>(count), samples.size());
        for (LONG i = 0; i < count && i < static_cast<LONG>(samples.size()); i++)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(i, FrameOf(samples[i]));
            EXPECT_EQ(i * TEST_FRAME_TIME, samples[i].start);
            EXPECT_EQ((i + 1) * TEST_FRAME_TIME, samples[i].stop);
            EXPECT_EQ(i % 3 == 0, samples[i].sync);
        }
    }

    // Waits until the sink holds at least n samples.
    bool WaitForSamples(size_t n)
    {
        for (int i = 0; i < 1000; i++)
        {
            if (m_sink->Samples().size() >= n)
            {
                return true;
            }
            Sleep(5);
        }
        return false;
    }

    ComApartment m_com;
    IGraphBuilder* m_graph = NULL;
    IMediaControl* m_control = NULL;
    IMediaEvent* m_events = NULL;
    CTestSource* m_source = NULL;
    CTestDynamicTransform* m_dynamic = NULL;
    CTestCopyTransform* m_copy = NULL;
    CTestSink* m_sink = NULL;
};

TEST_F(FilterGraphTest, RunPauseStopAndRunAgainDeliverEveryFrameInOrder)
{
    ConnectAll();
    ASSERT_HRESULT_SUCCEEDED(m_source->put_FrameLimit(30));

    RunToCompletion();
    ExpectFrames(30);
    EXPECT_EQ(1, m_sink->EndOfStreamCount());

    ASSERT_HRESULT_SUCCEEDED(m_control->Pause());
    OAFilterState state = State_Running;
    ASSERT_EQ(S_OK, m_control->GetState(2000, &state));
    EXPECT_EQ(State_Paused, state);
    ASSERT_HRESULT_SUCCEEDED(m_control->Stop());
    ASSERT_EQ(S_OK, m_control->GetState(2000, &state));
    EXPECT_EQ(State_Stopped, state);

    // Stopping keeps the graph's position (it seeks the source there); from the start again,
    // a new streaming thread delivers the whole stream once more.
    IMediaSeeking* pSeeking = NULL;
    ASSERT_HRESULT_SUCCEEDED(m_graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pSeeking)));
    LONGLONG start = 0;
    const HRESULT hr = pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning);
    pSeeking->Release();
    ASSERT_HRESULT_SUCCEEDED(hr);
    RunToCompletion();
    ExpectFrames(30);
    EXPECT_EQ(2, m_sink->EndOfStreamCount());
    EXPECT_EQ(2, m_copy->StartCount());
    EXPECT_EQ(60, m_dynamic->CopiedCount());
}

TEST_F(FilterGraphTest, TransformRefusingTheTypeFailsTheConnection)
{
    m_source->SetOfferedType(MEDIASUBTYPE_RGB32, 32);
    EXPECT_HRESULT_FAILED(m_graph->ConnectDirect(PinOf(m_source, 0), PinOf(m_dynamic, 0), NULL));
    EXPECT_FALSE(m_dynamic->GetPin(0)->IsConnected());
    EXPECT_FALSE(m_source->GetPin(0)->IsConnected());

    // The same refusal through the base transform's input check.
    EXPECT_HRESULT_FAILED(m_graph->ConnectDirect(PinOf(m_source, 0), PinOf(m_copy, 0), NULL));
}

TEST_F(FilterGraphTest, TransformOutputOffersNoTypeBeforeItsInputIsConnected)
{
    IEnumMediaTypes* pEnum = NULL;
    ASSERT_HRESULT_SUCCEEDED(PinOf(m_copy, 1)->EnumMediaTypes(&pEnum));
    AM_MEDIA_TYPE* pmt = NULL;
    ULONG fetched = 7;
    EXPECT_EQ(S_FALSE, pEnum->Next(1, &pmt, &fetched));
    EXPECT_EQ(0u, fetched);
    pEnum->Release();
    EXPECT_HRESULT_FAILED(m_graph->ConnectDirect(PinOf(m_copy, 1), PinOf(m_sink, 0), NULL));

    IPin* pPin = NULL;
    ASSERT_EQ(S_OK, m_copy->FindPin(L"In", &pPin));
    EXPECT_EQ(PinOf(m_copy, 0), pPin);
    pPin->Release();
    EXPECT_EQ(VFW_E_NOT_FOUND, m_copy->FindPin(L"Input", &pPin));
    EXPECT_EQ(NULL, pPin);
}

TEST_F(FilterGraphTest, SeekWhileRunningFlushesAndRestartsTheSourceFromThePosition)
{
    ConnectAll();
    ASSERT_HRESULT_SUCCEEDED(m_source->put_FrameLimit(100000));
    m_source->SetFramePause(2);
    ASSERT_HRESULT_SUCCEEDED(m_control->Run());
    ASSERT_TRUE(WaitForSamples(3));

    IMediaSeeking* pSeeking = NULL;
    ASSERT_HRESULT_SUCCEEDED(m_graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pSeeking)));
    LONGLONG position = 500 * TEST_FRAME_TIME;
    const HRESULT hr =
        pSeeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning);
    pSeeking->Release();
    ASSERT_HRESULT_SUCCEEDED(hr);

    // The position travelled through both transforms' pass-through to the source pin.
    EXPECT_GE(m_source->SeekCount(), 1);
    EXPECT_EQ(500 * TEST_FRAME_TIME, m_source->LastSeekPosition());
    EXPECT_GE(m_sink->FlushCount(), 1);

    // Streaming goes on from the new frame after the flush.
    const size_t before = m_sink->Samples().size();
    ASSERT_TRUE(WaitForSamples(before + 3));
    const std::vector<TestSample> samples = m_sink->Samples();
    bool sawNewPosition = false;
    for (size_t i = 0; i < samples.size(); i++)
    {
        if (FrameOf(samples[i]) >= 500)
        {
            sawNewPosition = true;
            if (i + 1 < samples.size())
            {
                EXPECT_EQ(FrameOf(samples[i]) + 1, FrameOf(samples[i + 1]));
            }
        }
    }
    EXPECT_TRUE(sawNewPosition);
    ASSERT_HRESULT_SUCCEEDED(m_control->Stop());
}

TEST_F(FilterGraphTest, StopWhileTheStreamingThreadIsBlockedInDeliveryDoesNotDeadlock)
{
    ConnectAll();
    ASSERT_HRESULT_SUCCEEDED(m_source->put_FrameLimit(100000));
    m_sink->SetBlocking(true);
    for (int round = 0; round < 25; round++)
    {
        SCOPED_TRACE(round);
        ASSERT_HRESULT_SUCCEEDED(m_control->Run());
        ASSERT_TRUE(m_sink->WaitForBlockedSample(5000));
        ASSERT_HRESULT_SUCCEEDED(m_control->Stop());
        OAFilterState state = State_Running;
        ASSERT_EQ(S_OK, m_control->GetState(2000, &state));
        EXPECT_EQ(State_Stopped, state);
    }
}

// A graph object that is nothing but an IFilterGraph.
class CPlainGraph : public IFilterGraph
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IFilterGraph)
        {
            *ppv = static_cast<IFilterGraph*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP Reconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() override { return E_NOTIMPL; }
};

TEST(DynamicTransformTest, GraphWithoutGraphConfigCannotTakeTheFilter)
{
    ComApartment com;
    CTestDynamicTransform* pFilter = MakeFilter<CTestDynamicTransform>(CTestDynamicTransform::CreateInstance);
    ASSERT_NE(nullptr, pFilter);
    CPlainGraph graph;
    EXPECT_EQ(E_NOINTERFACE, pFilter->JoinFilterGraph(&graph, L"Dynamic"));
    EXPECT_EQ(NULL, pFilter->GetFilterGraph());

    // The platform's graph answers IGraphConfig and takes it.
    IGraphBuilder* pGraph = NULL;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                              reinterpret_cast<void**>(&pGraph)));
    EXPECT_HRESULT_SUCCEEDED(pGraph->AddFilter(pFilter, L"Dynamic"));
    EXPECT_NE(nullptr, pFilter->GetFilterGraph());
    pGraph->Release();
    ReleaseFilter(pFilter);
}

} // namespace

namespace {

struct UsingPinArgs
{
    CDynamicOutputPin* pin;
    HANDLE entered;
};

DWORD WINAPI UsePinThread(LPVOID pv)
{
    UsingPinArgs* args = static_cast<UsingPinArgs*>(pv);
    const HRESULT hr = args->pin->StartUsingOutputPin();
    if (SUCCEEDED(hr))
    {
        SetEvent(args->entered);
        args->pin->StopUsingOutputPin();
    }
    return static_cast<DWORD>(hr);
}

TEST(DynamicOutputPinTest, BlockHoldsNewUsersUntilUnblockedAndWaitsForCurrentOnes)
{
    ComApartment com;
    CTestDynamicTransform* pFilter = MakeFilter<CTestDynamicTransform>(CTestDynamicTransform::CreateInstance);
    ASSERT_NE(nullptr, pFilter);
    CDynamicOutputPin* pPin = static_cast<CDynamicOutputPin*>(pFilter->GetPin(1));
    IPinFlowControl* pFlow = NULL;
    ASSERT_EQ(S_OK, pPin->QueryInterface(IID_IPinFlowControl, reinterpret_cast<void**>(&pFlow)));

    // A user holds the pin: an asynchronous block is pending until the user leaves.
    ASSERT_EQ(S_OK, pPin->StartUsingOutputPin());
    HANDLE blocked = CreateEvent(NULL, TRUE, FALSE, NULL);
    EXPECT_EQ(S_FALSE, pFlow->Block(AM_PIN_FLOW_CONTROL_BLOCK, blocked));
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(blocked, 50));
    pPin->StopUsingOutputPin();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(blocked, 2000));

    // While blocked, a new user waits for the unblock.
    UsingPinArgs args = {pPin, CreateEvent(NULL, TRUE, FALSE, NULL)};
    HANDLE thread = CreateThread(NULL, 0, UsePinThread, &args, 0, NULL);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(args.entered, 100));
    EXPECT_EQ(S_OK, pFlow->Block(0, NULL));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(args.entered, 2000));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(thread, 2000));
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(static_cast<DWORD>(S_OK), code);

    CloseHandle(thread);
    CloseHandle(args.entered);
    CloseHandle(blocked);
    pFlow->Release();
    ReleaseFilter(pFilter);
}

} // namespace
