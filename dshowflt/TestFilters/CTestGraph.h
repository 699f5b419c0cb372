// A platform filter graph for the tests: filters are added, connected pin to pin and run
// until the graph completes. The graph stops when the holder goes.
#pragma once

#include <streams.h>

#include "ComPtr.h"

class CTestGraph
{
public:
    CTestGraph();
    ~CTestGraph();
    CTestGraph(const CTestGraph&) = delete;
    CTestGraph& operator=(const CTestGraph&) = delete;

    HRESULT Add(IBaseFilter* filter, LPCWSTR name);
    // Connects the first unconnected output pin of `from` directly to the first unconnected
    // input pin of `to`.
    HRESULT ConnectDirect(IBaseFilter* from, IBaseFilter* to);
    // Runs, waits for EC_COMPLETE (or an error event, returned as failure) and stops.
    HRESULT RunToCompletion(DWORD timeoutMs, long* eventCode = NULL);
    HRESULT Run();
    // Pauses and waits (up to 2 s) until the graph has paused.
    HRESULT Pause();
    HRESULT Stop();
    IGraphBuilder* Graph() const { return m_graph.Get(); }

private:
    ComPtr<IGraphBuilder> m_graph;
};
