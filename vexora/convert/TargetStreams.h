// What a convert control's target object asks of the source: a sample target one stream of the
// type it accepts; a multi-stream target each of its streams that has a type, into its own pin.
// Any other object is no target (E_NOINTERFACE).
#pragma once

#include <streams.h>

#include <vector>

#include "CConvertGraph.h"

HRESULT TargetStreamRequests(IUnknown* pTarget, std::vector<ConvertStreamRequest>& streams);
