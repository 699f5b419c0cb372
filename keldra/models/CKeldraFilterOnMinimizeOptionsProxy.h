// What the screen capture filter does when the captured window is minimised.
#pragma once

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraFilterOnMinimizeOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>
{
public:
    explicit CKeldraFilterOnMinimizeOptionsProxy(CKeldraSourceModel* pModel);
};
