#include "KeldraStartFailure.h"

#include "CKeldraTargetFormats.h"

namespace {

const HRESULT kMediaPlayerFailures[] = {static_cast<HRESULT>(0x80004005), static_cast<HRESULT>(0x8007007E),
                                        static_cast<HRESULT>(0xC00D0BC6), static_cast<HRESULT>(0x80000008)};

} // namespace

BOOL KeldraIsMediaPlayerFailure(HRESULT hr, int targetFormat)
{
    if (targetFormat != CKeldraTargetFormats::AsfFormat)
        return FALSE;
    for (HRESULT failure : kMediaPlayerFailures)
    {
        if (hr == failure)
            return TRUE;
    }
    return FALSE;
}
