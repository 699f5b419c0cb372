// The audio compressor of a recording, over the stream model's audio compressor list.
#pragma once

#include "CKeldraCompressorsOptionsProxy.h"

class CKeldraAudioCompressorsOptionsProxy : public CKeldraCompressorsOptionsProxy
{
public:
    explicit CKeldraAudioCompressorsOptionsProxy(CKeldraSourceModel* pModel);
};
