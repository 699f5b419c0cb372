// An up-down control with 32-bit positions.
#pragma once

#include "CWnd.h"

class CSpinButtonCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Pass lpbError to tell a real 0 from a failed read.
    int GetPos32(BOOL* lpbError = nullptr) const;
    int SetPos32(int nPos);
    void GetRange32(int& nLower, int& nUpper) const;
    void SetRange32(int nLower, int nUpper);
    // Returns the buddy that was set before this call.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    int SetBase(int nBase);
};
