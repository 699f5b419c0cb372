// A common-controls image list.
#pragma once

#include "CBitmap.h"
#include "CObject.h"

#include <commctrl.h>

// Owns its list and destroys it in the destructor, which is why copying is disabled: two objects
// would destroy the same list.
class CImageList : public CObject
{
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList() override { DeleteImageList(); }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    int Add(CBitmap* bitmap, COLORREF mask);
    int GetImageCount() const;
    // The caller owns the icon and destroys it.
    HICON ExtractIcon(int image) const;
    // The handle is only lent; the list still belongs to this object.
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // Null while there is no list; Create and DeleteImageList keep it so.
    HIMAGELIST m_hImageList = nullptr;
};
