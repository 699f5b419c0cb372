/*
 * Collects a graph's filters into a list, then stops or removes them one by one. Results of the
 * single calls are not looked at, so a filter that fails does not keep the rest from their turn.
 */
#include "GraphFilters.h"

std::vector<ComPtr<IBaseFilter>> GraphFilters(IFilterGraph* pGraph)
{
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> enumFilters;
    if (FAILED(pGraph->EnumFilters(enumFilters.Receive())))
    {
        return filters;
    }
    ComPtr<IBaseFilter> filter;
    while (enumFilters->Next(1, filter.Receive(), NULL) == S_OK)
    {
        filters.push_back(filter);
    }
    return filters;
}

void StopEveryFilter(IFilterGraph* pGraph)
{
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(pGraph))
    {
        filter->Stop();
    }
}

void RemoveEveryFilter(IFilterGraph* pGraph)
{
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(pGraph))
    {
        pGraph->RemoveFilter(filter.Get());
    }
}
