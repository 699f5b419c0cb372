// The join destination's video compressor, over the target's video compressor list.
#pragma once

#include "CMMCompressorsOptionsProxy.h"

class CMMVideoCompressorsOptionsProxy : public CMMCompressorsOptionsProxy
{
public:
    explicit CMMVideoCompressorsOptionsProxy(CMMMediaTarget* pTarget);
};
