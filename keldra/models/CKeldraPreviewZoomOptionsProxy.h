// The zoom of the video preview, from "Fit To Window" down to 25%.
#pragma once

#include "CKeldraOptionsProxy.h"

class CKeldraPreviewZoomOptionsProxy : public CKeldraOptionsProxy<int>
{
public:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    explicit CKeldraPreviewZoomOptionsProxy(CKeldraSourceModel* pModel);

    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;
};
