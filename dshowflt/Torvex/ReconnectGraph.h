// Reconnecting an output pin with a new media type while it is connected: stop the graph,
// record every connection downstream of the pin, break them, connect the pin with the new
// type, re-make the other connections and restart the graph when asked or when it ran.
#pragma once

#include "TorvexPlatform.h"

struct tagConnection
{
    IBaseFilter* pFilter;
    BYTE ucFilterRelCount;
    IPin* pOutputPin;
    BYTE ucOutputPinRelCount;
    IPin* pConnectedTo;
    BYTE ucConnectedToRelCount;
    IBaseFilter* pConnectedToFilter;
    BYTE ucConnectedToFilterRelCount;
};

// Capacity of the connection record array; recording stops at its end.
const long KMAX_CONNECTIONS = 16384;

HRESULT KChangeMT(IGraphBuilder* pGraphBuilder, IPin* pOutputPin, const AM_MEDIA_TYPE* pmt, BOOL bRestart);

// The steps. `count` is in/out: records filled so far; `capacity` bounds the array.
HRESULT BuildConnectionsArray(IPin* pOutputPin, tagConnection* pConnections, long capacity, long* pCount);
HRESULT EnumPinConnections(IBaseFilter* pFilter, tagConnection* pConnections, long capacity, long* pCount);
HRESULT ConnectPins(IGraphBuilder* pGraphBuilder, const AM_MEDIA_TYPE* pmt, tagConnection* pConnections, long count);
HRESULT CleanAfterReconnection(tagConnection* pConnections, long count);
HRESULT DestroyConnections(tagConnection* pConnections, long count);

// Tells the user that the change of format failed (task-modal box).
void ShowReconnectFailure(HRESULT hr);
