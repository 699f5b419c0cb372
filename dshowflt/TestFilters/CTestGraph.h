// A platform filter graph for the tests: filters are added, connected pin to pin and run
// until the graph completes. The graph stops when the holder goes.
#pragma once

#include <streams.h>

#include "ComPtr.h"

// A filter made by its class-factory function, with one reference held as its own class.
template <class T>
HRESULT MakeFilter(LPFNNewCOMObject create, ComPtr<T>& filter)
{
    HRESULT hr = S_OK;
    CUnknown* pUnk = create(NULL, &hr);
    if (pUnk == NULL)
    {
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    }
    if (FAILED(hr))
    {
        delete pUnk;
        return hr;
    }
    pUnk->NonDelegatingAddRef();
    *filter.Receive() = static_cast<T*>(pUnk);
    return S_OK;
}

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
    // Waits for EC_COMPLETE of the running graph (an error event is returned as failure,
    // VFW_E_TIMEOUT when none came) and leaves the graph running.
    HRESULT WaitForCompletion(DWORD timeoutMs, long* eventCode = NULL);
    HRESULT Run();
    // Pauses and waits (up to 2 s) until the graph has paused.
    HRESULT Pause();
    HRESULT Stop();
    // The graph's state once a change in progress has settled (waiting up to 2 s).
    HRESULT GetState(OAFilterState* pState);
    // Moves the graph's current position (media time); the stop position stays.
    HRESULT SeekTo(REFERENCE_TIME position);
    IGraphBuilder* Graph() const { return m_graph.Get(); }

private:
    ComPtr<IGraphBuilder> m_graph;
};
