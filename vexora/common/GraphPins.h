// Finding a filter's pins while a graph is put together.
#pragma once

#include <streams.h>

#include <vector>

#include "ComPtr.h"

// The pins of a filter in a direction, in the filter's order; none when they cannot be listed
// (the failure in *pResult when asked for).
std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* pFilter, PIN_DIRECTION direction, HRESULT* pResult = NULL);

// Whether the pin is connected to another.
bool IsPinConnected(IPin* pPin);

// Whether any input of the filter is connected.
bool HasConnectedInput(IBaseFilter* pFilter);

// The first pin of a filter in a direction that is not connected yet.
HRESULT FindFreePin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin);

// The first media type a pin offers.
HRESULT PreferredType(IPin* pPin, CMediaType& type);
