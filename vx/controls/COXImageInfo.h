// The image of one menu command: a picture of an image list, whether it is the check mark that
// stands in for commands without a picture of their own, and its disabled picture.
#pragma once

#include "CImageList.h"

class COXImageInfo
{
public:
    COXImageInfo(CImageList* pImageList, int nIndex, BOOL bDefault, int nDisabledIndex)
        : m_pImageList(pImageList), m_nIndex(nIndex), m_bDefault(bDefault), m_nDisabledIndex(nDisabledIndex)
    {
    }

    CImageList* GetImageList() const { return m_pImageList; }
    int GetIndex() const { return m_nIndex; }
    // TRUE for the check mark of an item without a picture of its own.
    BOOL IsDefault() const { return m_bDefault; }
    // The disabled picture in the same list; -1 for none.
    int GetDisabledIndex() const { return m_nDisabledIndex; }
    // The picture's size; (0, 0) without a list.
    SIZE GetSize() const
    {
        SIZE size = {0, 0};
        int cx = 0;
        int cy = 0;
        if (m_pImageList && ::ImageList_GetIconSize(*m_pImageList, &cx, &cy))
            size = {cx, cy};
        return size;
    }

private:
    CImageList* m_pImageList; // not owned
    int m_nIndex;
    BOOL m_bDefault;
    int m_nDisabledIndex;
};
