// How the screen capture filter fills the frame when the captured area changes size.
#pragma once

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraFilterOnAreaChangedOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>
{
public:
    explicit CKeldraFilterOnAreaChangedOptionsProxy(CKeldraSourceModel* pModel);
};
