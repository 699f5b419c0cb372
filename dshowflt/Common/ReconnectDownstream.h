// Disconnects and reconnects the whole chain of connections downstream of an output pin, with
// the graph stopped, so that a new media type on that pin travels down the chain.
#pragma once

#include <streams.h>

#include <cstddef>

// The most connections one call handles. A longer chain is refused before anything is
// disconnected.
const size_t kReconnectMaxConnections = 16384;

// Stops the graph (VFW_E_NOT_STOPPED when it does not stop within a second), collects the
// connections reachable downstream of pOutput, disconnects them all and connects them again:
// the first one with pmt, the others without a type, each directly or else through the
// graph builder. A running graph runs again afterwards, a paused one stays stopped. S_OK also
// when pOutput is not connected; E_POINTER for a null graph or pin; E_NOINTERFACE when the
// graph has no IMediaControl; HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW) when the chain has
// more than kReconnectMaxConnections connections (the graph then stays stopped).
HRESULT ReconnectDownstream(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt);

// The same with a table of maxConnections entries.
HRESULT ReconnectDownstreamBounded(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt,
                                   size_t maxConnections);
