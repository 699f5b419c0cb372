// The audio capture device: "<None>" and the devices the platform lists. Refreshed when the
// devices change.
#pragma once

#include "CKeldraOptionsProxy.h"
#include "CString.h"

class CKeldraAudioDeviceOptionsProxy : public CKeldraOptionsProxy<CString>
{
public:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    explicit CKeldraAudioDeviceOptionsProxy(CKeldraSourceModel* pModel);

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;
};
