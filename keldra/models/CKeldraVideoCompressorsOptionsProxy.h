// The video compressor of a recording, over the stream model's video compressor list.
#pragma once

#include "CKeldraCompressorsOptionsProxy.h"

class CKeldraVideoCompressorsOptionsProxy : public CKeldraCompressorsOptionsProxy
{
public:
    explicit CKeldraVideoCompressorsOptionsProxy(CKeldraSourceModel* pModel);
};
