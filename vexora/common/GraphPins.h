// Finding a filter's pins while a graph is put together.
#pragma once

#include <streams.h>

// The first pin of a filter in a direction that is not connected yet.
HRESULT FindFreePin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin);

// The first media type a pin offers.
HRESULT PreferredType(IPin* pPin, CMediaType& type);
