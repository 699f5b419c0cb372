// The frame sizes the video device offers. Refreshed when the devices or the control's settings
// change.
#pragma once

#include "CKeldraOptionsProxy.h"
#include "CSize.h"

class CKeldraVideoSizeOptionsProxy : public CKeldraOptionsProxy<CSize>
{
public:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    explicit CKeldraVideoSizeOptionsProxy(CKeldraSourceModel* pModel);

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;
};
