// A capture that failed, with the HRESULT the capture control reported.
#pragma once

#include "CVxMessage.h"
#include "KfwTypes.h"

class CKeldraCaptureErrorMessage : public CVxMessage
{
public:
    CKeldraCaptureErrorMessage(unsigned int typeId, HRESULT error);

    HRESULT GetErrorCode() const { return m_error; }

private:
    HRESULT m_error;
};
