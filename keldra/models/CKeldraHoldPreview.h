// A running preview switched off for as long as this object lives (a dialog that needs the
// devices takes one); the last release switches it back on.
#pragma once

#include "CKeldraRefCounted.h"
#include "RefPtr.h"

class CKeldraSourceModel;

class CKeldraHoldPreview : public CKeldraRefCounted
{
public:
    explicit CKeldraHoldPreview(CKeldraSourceModel* pModel);

private:
    ~CKeldraHoldPreview() override;

    RefPtr<CKeldraSourceModel> m_model;
    BOOL m_wasOn;
};
