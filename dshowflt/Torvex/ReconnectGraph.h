// Reconnecting the capture pin with a new media type while it is connected: the graph stops,
// every connection downstream of the pin is broken and made again, the pin's own with the new
// type, and the graph runs again when asked or when it ran.
#pragma once

#include "TorvexPlatform.h"

// The most connections one change handles; those found past it are left as they are.
const long KMAX_CONNECTIONS = 16384;

// Stops the graph and reconnects downstream of pOutputPin (ReconnectDownstreamWith, truncating
// at KMAX_CONNECTIONS). The graph runs again afterwards when bRestart asks for it or when it ran,
// unless the reconnection failed. E_POINTER for a null graph, pin or type; the pin's own
// connection's failure (VFW_E_TYPE_NOT_ACCEPTED when downstream refused the type) otherwise.
HRESULT KChangeMT(IGraphBuilder* pGraphBuilder, IPin* pOutputPin, const AM_MEDIA_TYPE* pmt, BOOL bRestart);

// Tells the user that the change of format failed (task-modal box).
void ShowReconnectFailure(HRESULT hr);
