/*
 * Loads a bitmap resource and adds it to a newly created masked image list.
 */
#include "CVxImageList.h"

#include "CWinApp.h"

BOOL CVxImageList::CreateFromBitmap(UINT nBitmapID, int cx, int cy, int nInitial, COLORREF crMask, UINT nFlags)
{
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    // ILC_MASK is forced because transparency needs a mask; a failed step skips those after it.
    BOOL made = Create(cx, cy, nFlags | ILC_MASK, nInitial, 0) && bitmap &&
                ImageList_AddMasked(m_hImageList, bitmap, crMask) >= 0;
    if (bitmap)
        ::DeleteObject(bitmap);
    return made;
}
