// An image list filled from one bitmap resource, a mask colour marking its transparent pixels.
#pragma once

#include "CImageList.h"

class CVxImageList : public CImageList
{
public:
    // FALSE when the list cannot be made or the bitmap cannot be added; the bitmap is freed
    // either way.
    BOOL CreateFromBitmap(UINT nBitmapID, int cx, int cy, int nInitial, COLORREF crMask, UINT nFlags);
};
