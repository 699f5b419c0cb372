// Root of the framework's exceptions. They are thrown as pointers to heap
// objects; the handler that ends the failure calls Delete().
#pragma once

#include "CObject.h"
#include "KfwTypes.h"

class CException : public CObject
{
public:
    void Delete() { delete this; }
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars) const;

protected:
    CException() = default;
};
