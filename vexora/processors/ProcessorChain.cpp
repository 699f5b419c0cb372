/*
 * Walks the list while carrying the output pin where the path currently ends; each placed
 * processor replaces it with its own output. The filters are remembered so that a failure part-way
 * can be rolled back.
 */
#include "ProcessorChain.h"

#include <string>
#include <vector>

#include "CProcessorList.h"
#include "ComPtr.h"
#include "GraphTransforms.h"

namespace {

// Adds one processor to the graph behind out and gives back its output pin.
HRESULT AppendProcessor(IGraphBuilder* graph, IBaseFilter* pFilter, long index, IPin* out, IPin** ppNext)
{
    // Numbered from 1: entry 0 becomes "Vexora processor 1".
    const std::wstring name = L"Vexora processor " + std::to_wstring(index + 1);
    return AddTransform(graph, pFilter, name.c_str(), out, ppNext, TransformConnection::Completed);
}

} // namespace

HRESULT InsertProcessorChain(IGraphBuilder* graph, IPin* upstreamOut, CProcessorList& list, IPin** chainOut)
{
    CheckPointer(graph, E_POINTER);
    CheckPointer(upstreamOut, E_POINTER);
    CheckPointer(chainOut, E_POINTER);
    *chainOut = NULL;
    long count = 0;
    HRESULT hr = list.get_Count(&count);
    if (FAILED(hr))
    {
        return hr;
    }
    std::vector<ComPtr<IBaseFilter>> added;
    // Holds a reference of its own, which Detach hands to the caller at the end, for an empty list
    // as well.
    ComPtr<IPin> out(upstreamOut);
    for (long i = 0; i < count && SUCCEEDED(hr); i++)
    {
        ComPtr<IBaseFilter> filter;
        hr = list.GetFilter(i, filter.Receive());
        if (FAILED(hr))
        {
            break;
        }
        // Recorded before it is connected, so a processor that joins the graph but fails to
        // connect is removed too.
        added.push_back(filter);
        ComPtr<IPin> next;
        hr = AppendProcessor(graph, filter.Get(), i, out.Get(), next.Receive());
        out = next;
    }
    if (FAILED(hr))
    {
        // Removing a filter disconnects its pins, upstreamOut's connection included.
        for (const ComPtr<IBaseFilter>& filter : added)
        {
            graph->RemoveFilter(filter.Get());
        }
        return hr;
    }
    *chainOut = out.Detach();
    return S_OK;
}
