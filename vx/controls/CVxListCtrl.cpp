/*
 * Sorts the list, updates the column's sort image and notifies the parent.
 */
#include "CVxListCtrl.h"

#include "CWaitCursor.h"
#include "CXTSortClass.h"
#include "VxControlNotify.h"

BOOL CVxListCtrl::NotifyParent(int nCode)
{
    VxNotifyParent(this, static_cast<UINT>(nCode));
    return TRUE;
}

BOOL CVxListCtrl::SortList(int nColumn, BOOL bAscending)
{
    CWaitCursor wait;
    CXTSortClass sorter(this, nColumn);
    sorter.Sort(bAscending);
    // Stored before the notification, so that the parent's handler reads the new order.
    m_bAscending = bAscending;
    m_nSortedCol = nColumn;
    SetSortImage(nColumn, bAscending);
    NotifyParent(static_cast<int>(kSortedCode));
    return TRUE;
}
