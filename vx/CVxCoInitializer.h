// COM initialised on the calling thread for the life of the object; the
// destructor balances only an initialisation that succeeded.
#pragma once

#include "KfwTypes.h"

class CVxCoInitializer
{
public:
    CVxCoInitializer();
    CVxCoInitializer(const CVxCoInitializer&) = delete;
    CVxCoInitializer& operator=(const CVxCoInitializer&) = delete;
    virtual ~CVxCoInitializer();

    HRESULT GetInitResult() const { return m_result; }

private:
    HRESULT m_result;
};
