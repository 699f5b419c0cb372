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

// Stops the graph (VFW_E_NOT_STOPPED, and nothing else done, when it does not stop within a
// second), collects the connections reachable downstream of pOutput, disconnects them all and
// connects them again in the order found: the first one, pOutput's own, with pmt, the others
// without a type; each directly or else through the graph builder. The result is the first
// connection's: S_OK, or the failure of the direct attempt when the graph builder could not
// connect the pins either; the graph then stays stopped. Other results: S_OK when pOutput is not
// connected; E_POINTER for a null graph or pin; E_NOINTERFACE when the graph has no
// IMediaControl; E_FAIL when the pin names no filter or the table cannot be had; the failure of
// a filter's pin enumeration. Those leave every connection as it was, and the graph stopped,
// except that it runs again when the table could not be had.
HRESULT ReconnectDownstreamWith(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt,
                                const ReconnectOptions& options);

// Refuses more than kReconnectMaxConnections connections; runs the graph again only when it ran.
HRESULT ReconnectDownstream(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt);

// The same with a table of maxConnections entries.
HRESULT ReconnectDownstreamBounded(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt,
                                   size_t maxConnections);
