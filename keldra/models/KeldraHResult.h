// Every failed call into the toolkit or a filter becomes a CVxHRFailedException carrying the
// HRESULT; the models check each call through this one function.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "CVxHRFailedException.h"

inline void KeldraCheck(HRESULT hr)
{
    if (FAILED(hr))
    {
        throw CVxHRFailedException(hr);
    }
}

// The toolkit's and the filter's flags: -1 for TRUE, 0 for FALSE.
inline VARIANT_BOOL KeldraVariantBool(BOOL value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}
