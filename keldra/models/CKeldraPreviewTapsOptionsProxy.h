// Where the sound preview listens: the capture control's input, input with effects, or output, as
// far as the devices selected offer them. Refreshed when the devices change.
#pragma once

#include "CKeldraOptionsProxy.h"

class CKeldraPreviewTapsOptionsProxy : public CKeldraOptionsProxy<long>
{
public:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    explicit CKeldraPreviewTapsOptionsProxy(CKeldraSourceModel* pModel);

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;
};
