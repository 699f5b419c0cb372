// What the screen capture filter does when the captured window closes.
#pragma once

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraFilterOnCloseOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>
{
public:
    explicit CKeldraFilterOnCloseOptionsProxy(CKeldraSourceModel* pModel);
};
