/*
 * Draws the button itself from the WM_DRAWITEM that is reflected back to it: frame first, then
 * icon, then focus rectangle. Owner drawing is switched on along both ways a window can arrive,
 * PreCreateWindow for a new one and PreSubclassWindow for an existing one. The icon handles are
 * owned here and destroyed when replaced or when the button goes.
 */
#include "CXTButton.h"

#include "CDC.h"

BEGIN_MESSAGE_MAP(CXTButton, CButton)
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnDrawItemReflect)
END_MESSAGE_MAP()

CXTButton::~CXTButton()
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
    if (m_hIconPushed)
        ::DestroyIcon(m_hIconPushed);
}

BOOL CXTButton::SetIcon(CSize size, HICON hIcon, HICON hIconPushed, BOOL bRedraw)
{
    FreeIcons();
    m_sizeIcon = size;
    m_hIcon = hIcon;
    m_hIconPushed = hIconPushed;
    if (bRedraw && m_hWnd)
        Invalidate();
    return TRUE;
}

void CXTButton::FreeIcons()
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
    if (m_hIconPushed)
        ::DestroyIcon(m_hIconPushed);
    m_hIcon = nullptr;
    m_hIconPushed = nullptr;
}

CPoint CXTButton::GetIconPosition(UINT nState, const CRect& rcItem) const
{
    // A 32 by 32 icon in a 100 by 40 button at the origin goes to (34, 4), or (35, 5) while
    // pushed.
    CPoint point(rcItem.left + (rcItem.Width() - m_sizeIcon.cx) / 2,
                 rcItem.top + (rcItem.Height() - m_sizeIcon.cy) / 2);
    if (nState & ODS_SELECTED)
    {
        point.x += 1;
        point.y += 1;
    }
    return point;
}

void CXTButton::DrawIcon(CDC* pDC, UINT nState, CRect& rcItem)
{
    // Without a pushed icon the normal one serves both states.
    HICON icon = (nState & ODS_SELECTED) && m_hIconPushed ? m_hIconPushed : m_hIcon;
    if (!icon)
        return;
    CPoint at = GetIconPosition(nState, rcItem);
    ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, icon, m_sizeIcon.cx, m_sizeIcon.cy, 0, nullptr, DI_NORMAL);
}

void CXTButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

BOOL CXTButton::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The button type is a number within the mask, not a set of flags, so the old type is cleared
    // before the new one is set.
    cs.style = (cs.style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

LRESULT CXTButton::OnDrawItemReflect(WPARAM, LPARAM lParam)
{
    const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    CDC dc;
    dc.Attach(item->hDC);
    CRect rect(item->rcItem);
    UINT frame = DFCS_BUTTONPUSH | ((item->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0);
    ::DrawFrameControl(item->hDC, &rect, DFC_BUTTON, frame);
    DrawIcon(&dc, item->itemState, rect);
    if (item->itemState & ODS_FOCUS)
    {
        CRect focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(item->hDC, &focus);
    }
    // The device context is only borrowed from the draw message, so it is released from dc before
    // dc is destroyed.
    dc.Detach();
    return TRUE;
}
