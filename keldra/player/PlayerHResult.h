// Every failed call into the play control becomes a CVxHRFailedException carrying the HRESULT;
// the player checks each call through this one function.
#pragma once

#include <windows.h>

#include "CVxHRFailedException.h"

inline void PlayerCheck(HRESULT hr)
{
    if (FAILED(hr))
    {
        throw CVxHRFailedException(hr);
    }
}
