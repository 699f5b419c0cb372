// The join destination's audio compressor, over the target's audio compressor list.
#pragma once

#include "CMMCompressorsOptionsProxy.h"

class CMMAudioCompressorsOptionsProxy : public CMMCompressorsOptionsProxy
{
public:
    explicit CMMAudioCompressorsOptionsProxy(CMMMediaTarget* pTarget);
};
