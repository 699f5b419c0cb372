// Sorts a list control's items by the text of one column, without regard to case; each item
// keeps its own item data.
#pragma once

#include "CListCtrl.h"

class CXTSortClass
{
public:
    CXTSortClass(CListCtrl* pList, int nColumn);
    void Sort(BOOL bAscending);

private:
    CListCtrl* m_pList;
    int m_nColumn;
};
