// COM set-up and a platform filter graph for the tests: filters are created through their
// factory functions, added, connected pin to pin and run until the graph completes.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include "ComRef.h"

class ComApartment {
public:
    ComApartment() : m_hr(CoInitializeEx(NULL, COINIT_MULTITHREADED)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    HRESULT m_hr;
};

// A filter made by its factory function, held through IBaseFilter.
HRESULT CreateFilter(LPFNNewCOMObject create, ComRef<IBaseFilter> &filter);

// The n-th pin of a direction on a filter (0 = first).
HRESULT FindPin(IBaseFilter *filter, PIN_DIRECTION dir, int n, ComRef<IPin> &pin);

class TestGraph {
public:
    TestGraph();
    HRESULT Add(IBaseFilter *filter, LPCWSTR name);
    // Connects the first unconnected output pin of `from` directly to the first unconnected
    // input pin of `to`.
    HRESULT ConnectDirect(IBaseFilter *from, IBaseFilter *to);
    // Runs, waits for EC_COMPLETE (or an error event, returned as failure) and stops.
    HRESULT RunToCompletion(DWORD timeoutMs, long *eventCode = NULL);
    HRESULT Run();
    HRESULT Stop();
    IGraphBuilder *Graph() const { return m_graph.Get(); }

private:
    ComRef<IGraphBuilder> m_graph;
};
