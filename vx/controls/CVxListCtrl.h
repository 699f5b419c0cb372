// A list control that sorts by the clicked column (text, without regard to case) and tells its
// parent after every sort (WM_NOTIFY code 1047).
#pragma once

#include "CXTListCtrl.h"

class CVxListCtrl : public CXTListCtrl
{
public:
    static const UINT kSortedCode = 1047;

    BOOL IsSortAscending() const { return m_bAscending; }
    virtual BOOL NotifyParent(int nCode);

protected:
    BOOL SortList(int nColumn, BOOL bAscending) override;
};
