// A list control that sorts by the column whose header is clicked: a click on a new column
// sorts it ascending, a second click on the sort column reverses the direction; the header
// shows the sort mark.
#pragma once

#include "CListCtrl.h"

class CXTListCtrl : public CListCtrl
{
public:
    CXTListCtrl() = default;

    int GetSortColumn() const { return m_nSortedCol; }
    BOOL IsAscending() const { return m_bAscending; }
    // Shows the sort mark on that column's header and clears it elsewhere.
    void SetSortImage(int nColumn, BOOL bAscending);
    void SetListColors(COLORREF text, COLORREF background);

protected:
    int m_nSortedCol = -1;
    BOOL m_bAscending = TRUE;
    COLORREF m_crText = CLR_DEFAULT;
    COLORREF m_crBack = CLR_DEFAULT;
    BOOL m_bFlatHeader = FALSE;

    // Sorts by nColumn in the direction given; TRUE when it sorted.
    virtual BOOL SortList(int nColumn, BOOL bAscending);

    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
