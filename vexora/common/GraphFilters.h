// What the toolkit's graphs do with every filter they hold at once.
#pragma once

#include <streams.h>

#include <vector>

#include "ComPtr.h"

// The graph's filters, collected before anything is done to them: removing a filter changes
// the graph's own enumeration.
std::vector<ComPtr<IBaseFilter>> GraphFilters(IFilterGraph* pGraph);

// Stops each filter itself. A Run that fails part-way can leave some filters running under
// Wine, and the graph's own Stop does not reach them.
void StopEveryFilter(IFilterGraph* pGraph);

// Takes every filter out of the graph, so the files and devices they hold are let go at once
// rather than when the last reference to the graph goes.
void RemoveEveryFilter(IFilterGraph* pGraph);
