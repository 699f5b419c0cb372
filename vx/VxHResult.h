// Every failed COM call becomes a CVxHRFailedException carrying the HRESULT; the program checks
// each call into the toolkit or a filter through this one function.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "CVxHRFailedException.h"

inline void VxCheck(HRESULT hr)
{
    if (FAILED(hr))
    {
        throw CVxHRFailedException(hr);
    }
}

// The toolkit's and the filter's flags: -1 for TRUE, 0 for FALSE.
inline VARIANT_BOOL VxVariantBool(BOOL value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}
