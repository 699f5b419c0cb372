// What a conversion's source filter holds, read from its output pins: which kinds of stream it
// has and how long the longest one lasts.
#pragma once

#include <streams.h>

#include "VexoraValues.h"

long StreamMaskOf(IBaseFilter* pSource);

// The longest duration a stream of the source reports, in seconds (0 when none reports one).
double DurationOf(IBaseFilter* pSource);
