// The capture control's pages for the sound side of a recording (crossbar, TV audio, the audio
// preview and capture pins, the audio device filter) that the control offers while sound can be
// captured. The choice only says which page ShowPropertyPage opens; no model holds it. Refreshed
// when the devices change.
#pragma once

#include "CKeldraOptionsProxy.h"

class CKeldraAudioAdvancedOptionsProxy : public CKeldraOptionsProxy<long>
{
public:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    explicit CKeldraAudioAdvancedOptionsProxy(CKeldraSourceModel* pModel);

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    // Remembers the entry; CVxException for an index outside the list.
    void Select(int index) override;
    // The remembered entry; -1 while the list is empty.
    int GetSelected() override;
    void Refresh() override;

    // Shows the control's page of entry index's kind, modal to the parent.
    void ShowPropertyPage(int index, HWND parent);

private:
    int m_selected;
};
