/*
 * Gets bitmap handles from GDI and passes them to Attach, whose result the caller receives.
 */
#include "CBitmap.h"

#include "KfwModule.h"

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    return Attach(::LoadBitmapA(KfwGetResourceHandle(), MAKEINTRESOURCEA(resourceId)));
}

BOOL CBitmap::CreateCompatibleBitmap(HDC dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc, width, height));
}
