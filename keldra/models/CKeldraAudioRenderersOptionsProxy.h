// The sound output of the preview: "Default" and the renderers the platform lists, offered only
// while sound can be captured. Refreshed when the devices change.
#pragma once

#include "CKeldraOptionsProxy.h"
#include "CString.h"

class CKeldraAudioRenderersOptionsProxy : public CKeldraOptionsProxy<CString>
{
public:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    explicit CKeldraAudioRenderersOptionsProxy(CKeldraSourceModel* pModel);

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;
};
