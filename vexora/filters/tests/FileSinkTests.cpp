// The toolkit's file sinks (the AVI mux and the WAV writer) as the renderers of a graph: the
// graph hears that the file is complete whenever the stream ended.
#include <gtest/gtest.h>

#include "AviTestPlans.h"
#include "CAviMux.h"
#include "CStreamCounter.h"
#include "CTestGraph.h"
#include "CWavWriter.h"
#include "ComApartment.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "WaitUntil.h"

namespace {

// Whether the graph reports that every renderer has completed within `timeoutMs`.
bool GraphCompletes(IMediaEvent* pEvents, DWORD timeoutMs)
{
    bool complete = false;
    WaitUntil(
        [&] {
            long code = 0;
            LONG_PTR p1 = 0;
            LONG_PTR p2 = 0;
            while (!complete && pEvents->GetEvent(&code, &p1, &p2, 0) == S_OK)
            {
                complete = code == EC_COMPLETE;
                pEvents->FreeEventParams(code, p1, p2);
            }
            return complete;
        },
        timeoutMs);
    return complete;
}

} // namespace

// A source pushes while the graph pauses, so a short stream can end before the graph runs; a
// renderer reports its completion once the graph runs, or the graph never hears of it.
TEST(FileSink, CompletesWhenTheGraphRunsAfterTheStreamEndedWhilePaused)
{
    ComApartment com;
    const struct
    {
        const char* name;
        LPFNNewCOMObject create;
        const wchar_t* file;
    } cases[] = {
        {"AVI mux", CAviMux::CreateInstance, L"paused_end.avi"},
        {"WAV writer", CWavWriter::CreateInstance, L"paused_end.wav"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempPath file(c.file);
        CTestGraph graph;
        ComPtr<IBaseFilter> source;
        ComPtr<IBaseFilter> counted;
        ComPtr<IBaseFilter> writer;
        ComPtr<IFileSinkFilter> target;
        ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(PcmPlan(3), source.Receive()));
        CStreamCounter* counter = CStreamCounter::Create(counted);
        ASSERT_NE(counter, nullptr);
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(c.create, writer));
        ASSERT_HRESULT_SUCCEEDED(writer.As(IID_IFileSinkFilter, target));
        ASSERT_HRESULT_SUCCEEDED(target->SetFileName(file.Path().c_str(), NULL));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(counter->Filter(), L"counter"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(writer.Get(), L"writer"));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), counter->Filter()));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(counter->Filter(), writer.Get()));
        ComPtr<IMediaEvent> events;
        ASSERT_HRESULT_SUCCEEDED(
            graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.Receive())));

        ASSERT_HRESULT_SUCCEEDED(graph.Pause());
        ASSERT_TRUE(WaitUntil([&] { return counter->EndsOfStream() > 0; }, 20000)) << "the stream never ended";
        ASSERT_HRESULT_SUCCEEDED(graph.Run());
        EXPECT_TRUE(GraphCompletes(events.Get(), 10000)) << "the graph never heard of the completion";
        ASSERT_HRESULT_SUCCEEDED(graph.Stop());
        EXPECT_GT(file.Size(), 3 * kPcmSampleBytes);
    }
}
