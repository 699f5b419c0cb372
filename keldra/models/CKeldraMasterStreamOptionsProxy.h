// The stream that paces a recording with sound: none, video or audio. Refreshed when the devices
// change, since only a recording with both streams offers the choice.
#pragma once

#include "CKeldraSourceStreamModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraMasterStreamOptionsProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceStreamModel>
{
public:
    explicit CKeldraMasterStreamOptionsProxy(CKeldraSourceModel* pModel);
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
};
