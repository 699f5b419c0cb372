// The two buffers a transform works on: the input sample's data and the output sample's.
#pragma once

#include "BasePlatform.h"

// *ppIn and *ppOut become the samples' buffers; the first failure of IMediaSample::GetPointer is
// returned, S_OK otherwise.
HRESULT TransformBuffers(IMediaSample* pIn, IMediaSample* pOut, BYTE** ppIn, BYTE** ppOut);
