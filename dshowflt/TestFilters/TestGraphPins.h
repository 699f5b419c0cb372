// Making test filters and finding their pins.
#pragma once

#include <streams.h>

#include "ComPtr.h"

// A filter made by its factory function, held through IBaseFilter.
HRESULT CreateFilter(LPFNNewCOMObject create, ComPtr<IBaseFilter>& filter);

// The n-th pin of a direction on a filter (0 = first).
HRESULT FindPin(IBaseFilter* filter, PIN_DIRECTION dir, int n, ComPtr<IPin>& pin);

// A pin of a filter by its id ("In", "Out"), with a reference for the caller, or NULL.
IPin* FindPin(IBaseFilter* filter, const wchar_t* id);
