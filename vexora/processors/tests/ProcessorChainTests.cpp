// The filters of a selected processor list: each entry keeps the instance made from its moniker
// name (so settings given before a run are what runs) through inserts and removals, and
// InsertProcessorChain puts them on a platform graph's path in list order, or leaves the graph as
// it was when one of them cannot be placed.
#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

#include "CDeviceEntry.h"
#include "CProcessorList.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CaptureTestSupport.h"
#include "ComObject.h"
#include "GraphPins.h"
#include "ProcessorCategories.h"
#include "ProcessorChain.h"
#include "RecordingSinks.h"
#include "RgbFrameScaling.h"
#include "TestMediaTypes.h"

namespace {

const wchar_t kResizeName[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
// A moniker name in the same category whose class is not registered.
const wchar_t kMissingName[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8F00}";

// Whether a process of that program name runs in the session.
bool ProgramRuns(const wchar_t* program)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
    {
        ADD_FAILURE() << "no process snapshot: " << GetLastError();
        return false;
    }
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
    {
        found = lstrcmpiW(entry.szExeFile, program) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

// A selected list, held as its class so the graph side (GetFilter) is reachable.
struct SelectedList
{
    SelectedList() { *object.Receive() = NewComObject<CProcessorList>(nullptr); }

    HRESULT Insert(const wchar_t* name, long position)
    {
        ComPtr<IVexoraDeviceEntry> entry;
        *entry.Receive() = NewComObject<CDeviceEntry>(name, std::wstring(L"Friendly"));
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I4;
        at.lVal = position;
        return object->Insert(entry.Get(), at);
    }

    ComPtr<IBaseFilter> Filter(long index)
    {
        ComPtr<IBaseFilter> filter;
        EXPECT_HRESULT_SUCCEEDED(object->GetFilter(index, filter.Receive()));
        return filter;
    }

    ComPtr<IVexoraResize> Resize(long index)
    {
        ComPtr<IVexoraResize> resize;
        ComPtr<IBaseFilter> filter = Filter(index);
        if (filter)
        {
            EXPECT_HRESULT_SUCCEEDED(
                filter->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(resize.Receive())));
        }
        return resize;
    }

    ComPtr<CProcessorList> object;
};

TestStreamPlan Rgb24Frames(long width, long height, int frames)
{
    TestStreamPlan plan;
    MakeVideoType(&plan.type, MEDIASUBTYPE_RGB24, 24, BI_RGB, width, height, 400000, NULL);
    const long bytes = static_cast<long>(Rgb24Stride(width) * height);
    plan.samples = frames;
    plan.bufferSize = bytes;
    plan.fill = [=](int n, BYTE* data, long) {
        memset(data, 40 * n, bytes);
        return bytes;
    };
    plan.start = [](int n) { return REFERENCE_TIME(n) * 400000; };
    plan.stop = [](int n) { return REFERENCE_TIME(n + 1) * 400000; };
    return plan;
}

HRESULT OutputOf(IBaseFilter* filter, ComPtr<IPin>& pin)
{
    return FindFreePin(filter, PINDIR_OUTPUT, pin.Receive());
}

// The filter's output pin, connected or not.
ComPtr<IPin> AnyOutputOf(IBaseFilter* filter)
{
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> pin;
    EXPECT_HRESULT_SUCCEEDED(filter->EnumPins(pins.Receive()));
    while (pins && pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT)
        {
            return pin;
        }
    }
    return ComPtr<IPin>();
}

IBaseFilter* OwnerOf(IPin* pin)
{
    PIN_INFO info = {};
    if (pin == NULL || FAILED(pin->QueryPinInfo(&info)))
    {
        return NULL;
    }
    info.pFilter->Release();
    return info.pFilter;
}

// The filter whose input the pin is connected to (NULL when unconnected).
IBaseFilter* DownstreamOf(IPin* out)
{
    ComPtr<IPin> peer;
    return SUCCEEDED(out->ConnectedTo(peer.Receive())) ? OwnerOf(peer.Get()) : NULL;
}

long FilterCount(IGraphBuilder* graph)
{
    ComPtr<IEnumFilters> filters;
    EXPECT_HRESULT_SUCCEEDED(graph->EnumFilters(filters.Receive()));
    long count = 0;
    ComPtr<IBaseFilter> filter;
    while (filters && filters->Next(1, filter.Receive(), NULL) == S_OK)
    {
        count++;
    }
    return count;
}

class ProcessorChainTest : public testing::Test
{
protected:
    void SetUp() override { RegisterModules(); }

    ComApartment com;
};

TEST_F(ProcessorChainTest, EachEntryKeepsItsFilterThroughInsertAndRemove)
{
    SelectedList list;
    ASSERT_HRESULT_SUCCEEDED(list.Insert(kResizeName, -1));
    const ComPtr<IBaseFilter> first = list.Filter(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(list.Filter(0).Get(), first.Get());

    // A second entry of the same processor gets an instance of its own; the first moves with
    // its entry.
    ASSERT_HRESULT_SUCCEEDED(list.Insert(kResizeName, 0));
    const ComPtr<IBaseFilter> second = list.Filter(0);
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(list.Filter(1).Get(), first.Get());
    ASSERT_HRESULT_SUCCEEDED(list.object->RemoveAt(0));
    EXPECT_EQ(list.Filter(0).Get(), first.Get());

    ComPtr<IBaseFilter> none;
    EXPECT_EQ(list.object->GetFilter(1, none.Receive()), E_INVALIDARG);
    EXPECT_FALSE(none);
    ASSERT_HRESULT_SUCCEEDED(list.Insert(kMissingName, -1));
    EXPECT_HRESULT_FAILED(list.object->GetFilter(1, none.Receive()));
    EXPECT_FALSE(none);
    // The name was looked up in its category's listing, not parsed: parsing a device name under
    // 32-bit Wine starts a COM surrogate that never ends.
    EXPECT_FALSE(ProgramRuns(L"dllhost.exe"));

    ASSERT_HRESULT_SUCCEEDED(list.object->Select(1));
    ASSERT_HRESULT_SUCCEEDED(list.object->RemoveAll());
    long count = -1;
    long selected = 0;
    ASSERT_HRESULT_SUCCEEDED(list.object->get_Count(&count));
    ASSERT_HRESULT_SUCCEEDED(list.object->get_SelectedIndex(&selected));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(selected, -1);
    // Released with their entries: only the test's own references are left.
    EXPECT_EQ(first->AddRef(), 2u);
    first->Release();

    // The registered list refuses what only the selected list does.
    ComPtr<IVexoraProcessorList> registered;
    *registered.Receive() = NewComObject<CProcessorList>(&CLSID_VexoraVideoProcessorCategory);
    EXPECT_EQ(registered->RemoveAll(), E_ACCESSDENIED);
}

TEST_F(ProcessorChainTest, ChainRunsTheProcessorsInListOrderWithTheirSettings)
{
    SelectedList list;
    ASSERT_HRESULT_SUCCEEDED(list.Insert(kResizeName, -1));
    ASSERT_HRESULT_SUCCEEDED(list.Insert(kResizeName, 0));
    // Entry 0 halves 64x48; entry 1 takes what entry 0 gives and makes it 10x6.
    ComPtr<IVexoraResize> halve = list.Resize(0);
    ComPtr<IVexoraResize> shrink = list.Resize(1);
    ASSERT_TRUE(halve && shrink);
    ASSERT_HRESULT_SUCCEEDED(halve->put_OutputWidth(32));
    ASSERT_HRESULT_SUCCEEDED(halve->put_OutputHeight(24));
    ASSERT_HRESULT_SUCCEEDED(shrink->put_OutputWidth(10));
    ASSERT_HRESULT_SUCCEEDED(shrink->put_OutputHeight(6));

    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(Rgb24Frames(64, 48, 3), source.Receive()));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
    ComPtr<IPin> upstream;
    ASSERT_HRESULT_SUCCEEDED(OutputOf(source.Get(), upstream));
    ComPtr<IPin> chainOut;
    ASSERT_HRESULT_SUCCEEDED(
        InsertProcessorChain(graph.Graph(), upstream.Get(), *list.object.Get(), chainOut.Receive()));
    EXPECT_EQ(DownstreamOf(upstream.Get()), list.Filter(0).Get());
    const ComPtr<IPin> between = AnyOutputOf(list.Filter(0).Get());
    ASSERT_TRUE(between);
    EXPECT_EQ(DownstreamOf(between.Get()), list.Filter(1).Get());
    EXPECT_EQ(OwnerOf(chainOut.Get()), list.Filter(1).Get());

    ComPtr<IBaseFilter> held;
    CTestRecordingSink* sink = CreateHeldRecordingSink(held);
    ASSERT_NE(sink, nullptr);
    ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), L"sink"));
    ComPtr<IPin> sinkIn;
    ASSERT_HRESULT_SUCCEEDED(FindFreePin(sink->Filter(), PINDIR_INPUT, sinkIn.Receive()));
    ASSERT_HRESULT_SUCCEEDED(graph.Graph()->ConnectDirect(chainOut.Get(), sinkIn.Get(), NULL));
    EXPECT_EQ(sink->ConnectedHeader().biWidth, 10);
    EXPECT_EQ(sink->ConnectedHeader().biHeight, 6);
    ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, {sink}, 10000));
    ASSERT_EQ(sink->SampleCount(), 3u);
    EXPECT_EQ(sink->LastSample().data.size(), Rgb24Stride(10) * 6);
}

TEST_F(ProcessorChainTest, EmptyListPassesTheUpstreamPinAndAFailureLeavesTheGraphAsItWas)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(Rgb24Frames(16, 8, 1), source.Receive()));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
    ComPtr<IPin> upstream;
    ASSERT_HRESULT_SUCCEEDED(OutputOf(source.Get(), upstream));

    SelectedList empty;
    ComPtr<IPin> chainOut;
    ASSERT_HRESULT_SUCCEEDED(
        InsertProcessorChain(graph.Graph(), upstream.Get(), *empty.object.Get(), chainOut.Receive()));
    EXPECT_EQ(chainOut.Get(), upstream.Get());

    // The second processor cannot be made: the first one leaves the graph again.
    SelectedList broken;
    ASSERT_HRESULT_SUCCEEDED(broken.Insert(kResizeName, -1));
    ASSERT_HRESULT_SUCCEEDED(broken.Insert(kMissingName, -1));
    ComPtr<IPin> none;
    EXPECT_HRESULT_FAILED(InsertProcessorChain(graph.Graph(), upstream.Get(), *broken.object.Get(), none.Receive()));
    EXPECT_FALSE(none);
    EXPECT_EQ(FilterCount(graph.Graph()), 1);
    EXPECT_EQ(DownstreamOf(upstream.Get()), nullptr);

    // The kept instance joins a later graph's path.
    ASSERT_HRESULT_SUCCEEDED(broken.object->RemoveAt(1));
    ASSERT_HRESULT_SUCCEEDED(InsertProcessorChain(graph.Graph(), upstream.Get(), *broken.object.Get(), none.Receive()));
    EXPECT_EQ(DownstreamOf(upstream.Get()), broken.Filter(0).Get());
}

} // namespace
