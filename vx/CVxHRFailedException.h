// A failed HRESULT, kept exactly as given, with its text as the message.
#pragma once

#include "CVxException.h"
#include "KfwTypes.h"

class CVxHRFailedException : public CVxException
{
public:
    explicit CVxHRFailedException(HRESULT hr);

    virtual HRESULT GetHResult() const;

private:
    HRESULT m_hr;
};
