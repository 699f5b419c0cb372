// The picture the screen capture filter draws for the cursor in the custom cursor mode. Refreshed
// when the filter's window options change, the cursor mode among them.
#pragma once

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraCustomCursorsOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>
{
public:
    explicit CKeldraCustomCursorsOptionsProxy(CKeldraSourceModel* pModel);
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
};
