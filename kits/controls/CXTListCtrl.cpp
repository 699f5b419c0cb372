/*
 * Turns a header click into a column and a direction for SortList, and sets the sort mark and
 * colours by messages. The base SortList sorts nothing and returns FALSE, so the sorting is left
 * to a derived class. The click handler reads the current sort column and direction but does not
 * change them.
 */
#include "CXTListCtrl.h"

BEGIN_MESSAGE_MAP(CXTListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

void CXTListCtrl::SetSortImage(int nColumn, BOOL bAscending)
{
    HWND header = GetHeaderCtrl();
    int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        // The format is read, changed and written back so that its other bits, such as the
        // alignment, survive.
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        ::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == nColumn)
            item.fmt |= bAscending ? HDF_SORTUP : HDF_SORTDOWN;
        ::SendMessageA(header, HDM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

void CXTListCtrl::SetListColors(COLORREF text, COLORREF background)
{
    m_crText = text;
    m_crBack = background;
    SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
    SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
}

BOOL CXTListCtrl::SortList(int, BOOL)
{
    return FALSE;
}

void CXTListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLISTVIEW* view = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    int column = view->iSubItem;
    // With column 2 sorted ascending, a click on 2 asks for descending and a click on 0 for
    // ascending.
    BOOL ascending = column != m_nSortedCol ? TRUE : !m_bAscending;
    SortList(column, ascending);
    *pResult = 0;
}
