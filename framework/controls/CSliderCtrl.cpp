/*
 * Wraps the common track bar. Position, range, sizes and selection live in the control and are
 * fetched by message on each call, so nothing here can go stale. SetRange is the one method that
 * does more than pass values on, because it also makes the control place its thumb again.
 */
#include "CSliderCtrl.h"

#include <commctrl.h>

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // ICC_BAR_CLASSES covers the track bar class, which must be registered before the window is
    // created.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    return CWnd::Create(TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CSliderCtrl::GetPos() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0));
}

void CSliderCtrl::SetPos(int nPos)
{
    ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nPos);
}

int CSliderCtrl::GetRangeMin() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0));
}

int CSliderCtrl::GetRangeMax() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0));
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

// The lower limit is set without a redraw, so that bRedraw takes effect once, when both limits are
// in place.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, FALSE, nMin);
    ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, bRedraw, nMax);
    // The control places its thumb again only when the position moves, so a position that the
    // new range leaves as it was would keep the thumb (and its rectangle, which owner-drawn
    // sliders draw) where the old range put it: move it away and back.
    const int pos = GetPos();
    // With range 0 to 100, a position of 50 goes to 0 and back, and a position of 0 goes to 100
    // and back. A range with equal ends offers no second position to move to.
    if (nMax > nMin)
    {
        ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, pos == nMin ? nMax : nMin);
        ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, pos);
    }
}

int CSliderCtrl::GetLineSize() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETLINESIZE, 0, 0));
}

int CSliderCtrl::SetLineSize(int nSize)
{
    // The size travels in lParam, and the control answers with the size it replaces.
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, nSize));
}

int CSliderCtrl::GetPageSize() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPAGESIZE, 0, 0));
}

int CSliderCtrl::SetPageSize(int nSize)
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, nSize));
}

void CSliderCtrl::GetChannelRect(LPRECT lprc) const
{
    ::SendMessageA(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc));
}

void CSliderCtrl::GetThumbRect(LPRECT lprc) const
{
    ::SendMessageA(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc));
}

// Takes effect only on a control created with TBS_AUTOTICKS.
void CSliderCtrl::SetTicFreq(int nFreq)
{
    ::SendMessageA(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(nFreq), 0);
}

UINT CSliderCtrl::GetNumTics() const
{
    return static_cast<UINT>(::SendMessageA(m_hWnd, TBM_GETNUMTICS, 0, 0));
}

void CSliderCtrl::GetSelection(int& nMin, int& nMax) const
{
    nMin = static_cast<int>(::SendMessageA(m_hWnd, TBM_GETSELSTART, 0, 0));
    nMax = static_cast<int>(::SendMessageA(m_hWnd, TBM_GETSELEND, 0, 0));
}

// Neither message asks for a redraw, so a caller that wants the new selection seen at once must
// invalidate the control.
void CSliderCtrl::SetSelection(int nMin, int nMax)
{
    ::SendMessageA(m_hWnd, TBM_SETSELSTART, FALSE, nMin);
    ::SendMessageA(m_hWnd, TBM_SETSELEND, FALSE, nMax);
}

void CSliderCtrl::ClearSel(BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, TBM_CLEARSEL, bRedraw, 0);
}
