// Whether the screen capture filter records all of a captured window or only its visible part.
#pragma once

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraFilterWindowCaptureOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>
{
public:
    explicit CKeldraFilterWindowCaptureOptionsProxy(CKeldraSourceModel* pModel);
};
