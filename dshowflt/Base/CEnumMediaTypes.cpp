/*
 * Supplies CEnumItems with a pin's media types, using the pin's own version count to detect
 * changes.
 */
#include "CEnumMediaTypes.h"

#include "CBasePin.h"
#include "MediaTypeFunctions.h"

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pPin, const CEnumMediaTypes* pEnumMediaTypes)
    : CEnumItems(pPin, pEnumMediaTypes)
{
}

LONG CEnumMediaTypes::Version(CBasePin* pPin)
{
    return pPin->GetMediaTypeVersion();
}

HRESULT CEnumMediaTypes::TakeItem(CBasePin* pPin, int position, AM_MEDIA_TYPE** ppmt)
{
    CMediaType mt;
    // Any result but S_OK ends the set, failures included, so only the copy below can report an
    // error.
    if (pPin->GetMediaType(position, &mt) != S_OK)
    {
        return S_FALSE;
    }
    *ppmt = CreateMediaType(&mt);
    return *ppmt != NULL ? S_OK : E_OUTOFMEMORY;
}

void CEnumMediaTypes::FreeItem(AM_MEDIA_TYPE* pmt)
{
    DeleteMediaType(pmt);
}
