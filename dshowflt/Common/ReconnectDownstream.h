// Disconnects and reconnects the connections downstream of an output pin, with the graph
// stopped, so that a new media type on that pin travels down the graph. The walk goes depth
// first in pin order; each connection is handled once and each filter walked once, however many
// paths lead to it (a filter below a tee and a merge is reached along both branches).
#pragma once

#include <streams.h>

#include <cstddef>

// The most connections one call of ReconnectDownstream handles.
const size_t kReconnectMaxConnections = 16384;

// What a call does when the graph holds more connections downstream than its table.
enum class ReconnectOverflow
{
    // Fails with HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW) before anything is disconnected; the
    // graph then stays stopped.
    Refuse,
    // Reconnects the connections found first and leaves the others as they are.
    Truncate,
};

struct ReconnectOptions
{
    size_t maxConnections;
    ReconnectOverflow overflow;
    // Runs the graph afterwards even when it did not run before; a graph that ran always runs
    // again after a reconnection that succeeded.
    bool restart;
};

// Stops the graph, collects the connections reachable downstream of pOutput, disconnects them
// all and connects them again in the order found: the first one, pOutput's own, with pmt, the
// others without a type; each directly or else through the graph builder. The result is the
// first connection's: S_OK (the graph runs again as the options say), or the failure of the
// direct attempt when the graph builder could not connect the pins either (the graph stays
// stopped). S_OK when pOutput is not connected. Failures that leave every connection as it was:
// E_POINTER for a null graph or pin and E_NOINTERFACE when the graph has no IMediaControl
// (nothing done); VFW_E_NOT_STOPPED when the graph does not stop within a second; E_FAIL when the
// pin names no filter, the overflow error and the failure of a filter's pin enumeration, with the
// graph stopped; E_FAIL when the table cannot be had, with the graph running again as after a
// success.
HRESULT ReconnectDownstreamWith(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt,
                                const ReconnectOptions& options);

// Refuses more than kReconnectMaxConnections connections; runs the graph again only when it ran.
HRESULT ReconnectDownstream(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt);
