// Whether the screen capture filter records the actual cursor, none, or a custom picture.
#pragma once

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSubModelOptionsProxy.h"

class CKeldraCursorOptionProxy : public CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>
{
public:
    explicit CKeldraCursorOptionProxy(CKeldraSourceModel* pModel);
};
