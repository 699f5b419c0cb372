// Test-only: the screen codec's encoder filter as the capture control finds it, by its moniker in
// the video compressor category, for the tests that write files of known pictures.
#pragma once

#include <streams.h>

#include "ComPtr.h"

HRESULT CreateKscrEncoder(ComPtr<IBaseFilter>& encoder);
