/*
 * Manages the lifetime of one image list and forwards calls to it. Create destroys an earlier list
 * first, so its images are lost even if the new list can't be made. Without a list, the other
 * methods return -1, 0, FALSE or null.
 */
#include "CImageList.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_hImageList = ::ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    BOOL ok = ::ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return ok;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    if (!m_hImageList || !bitmap)
        return -1;
    // Pixels of the mask colour become transparent. The result is the index of the first new
    // image, or -1 on failure.
    return ::ImageList_AddMasked(m_hImageList, *bitmap, mask);
}

int CImageList::GetImageCount() const
{
    return m_hImageList ? ::ImageList_GetImageCount(m_hImageList) : 0;
}

HICON CImageList::ExtractIcon(int image) const
{
    return m_hImageList ? ::ImageList_GetIcon(m_hImageList, image, ILD_NORMAL) : nullptr;
}
