// Runs the body of a COM method, thread procedure or callback so that no C++ exception
// leaves it: an escaping exception becomes the given HRESULT.
#pragma once

#include "BasePlatform.h"

template <class Body>
HRESULT GuardedCall(Body body, HRESULT hrOnException = E_FAIL) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return hrOnException;
    }
}
