// A track bar control.
#pragma once

#include "CWnd.h"

class CSliderCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetPos() const;
    void SetPos(int nPos);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void GetRange(int& nMin, int& nMax) const;
    // Keeps the current position if it lies within the new range; bRedraw governs only the range
    // message, not the thumb's move.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetLineSize() const;
    // Returns the former line size, as SetPageSize does for the page size.
    int SetLineSize(int nSize);
    int GetPageSize() const;
    int SetPageSize(int nSize);
    void GetChannelRect(LPRECT lprc) const;
    void GetThumbRect(LPRECT lprc) const;
    void SetTicFreq(int nFreq);
    UINT GetNumTics() const;
    void GetSelection(int& nMin, int& nMax) const;
    void SetSelection(int nMin, int nMax);
    // Removes the selection but leaves position and range alone.
    void ClearSel(BOOL bRedraw = FALSE);
};
