// Putting the filters of a selected processor list on a path of a graph, in list order.
#pragma once

#include <streams.h>

class CProcessorList;

// Adds the filter instance of every entry of the list (CProcessorList::GetFilter, made on first
// use) to the graph and connects them one after the other behind upstreamOut: upstreamOut to the
// first processor's input, each processor's output to the next one's input (a direct connection
// first, else one the graph completes with its own filters). On success *chainOut holds, with a
// reference, the output pin where the path goes on: the last processor's output, or upstreamOut
// itself for an empty list. On failure the processors this call added are taken out of the graph
// again, upstreamOut is left unconnected and *chainOut is NULL. The processors stay in the graph
// until the caller removes them; an instance can be in one graph at a time.
HRESULT InsertProcessorChain(IGraphBuilder* graph, IPin* upstreamOut, CProcessorList& list, IPin** chainOut);
