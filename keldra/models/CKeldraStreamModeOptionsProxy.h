// The capture mode: continuous, time delay or manual. Refreshed when the devices change, since
// without a video device only continuous capture is offered.
#pragma once

#include "CKeldraSourceStreamModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraStreamModeOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceStreamModel>
{
public:
    explicit CKeldraStreamModeOptionsProxy(CKeldraSourceModel* pModel);
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
};
