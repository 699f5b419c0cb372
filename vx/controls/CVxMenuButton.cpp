/*
 * Runs the popup menu of a button and tracks the pointer over it. DropDown blocks inside
 * TrackPopupMenu until the menu closes, while OnMouseMove keeps m_bHot up to date and uses mouse
 * capture to notice the pointer leaving. Only a flat button has its frame drawn here.
 */
#include "CVxMenuButton.h"

#include "CRect.h"

BEGIN_MESSAGE_MAP(CVxMenuButton, SECMenuButton)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CVxMenuButton::DropDown()
{
    HMENU popup = GetPopupMenu();
    if (!popup)
        return;
    CRect rect;
    GetWindowRect(&rect);
    POINT at = m_bDropRight ? POINT{rect.right, rect.top} : POINT{rect.left, rect.bottom};
    m_bMenuShowing = TRUE;
    if (::TrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, 0, ::GetParent(m_hWnd), nullptr))
    {
        // The click that closed the menu over the button must not open it again.
        MSG msg;
        ::PeekMessageA(&msg, m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
        m_bMenuShowing = FALSE;
    }
    // The pointer may have left while the menu was open; the next mouse move over the button sets
    // the flag again.
    m_bHot = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CVxMenuButton::DrawFrame(BOOL bRaised)
{
    CRect client;
    GetClientRect(&client);
    HDC dc = ::GetDC(m_hWnd);
    // Not raised means painting all four edges in the face colour, which wipes out an earlier
    // frame. System colour brushes belong to Windows and must not be deleted.
    HBRUSH lit = ::GetSysColorBrush(bRaised ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
    HBRUSH shade = ::GetSysColorBrush(bRaised ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    RECT top = {client.left, client.top, client.right, client.top + 1};
    RECT left = {client.left, client.top, client.left + 1, client.bottom};
    RECT bottom = {client.left, client.bottom - 1, client.right, client.bottom};
    RECT right = {client.right - 1, client.top, client.right, client.bottom};
    ::FillRect(dc, &top, lit);
    ::FillRect(dc, &left, lit);
    ::FillRect(dc, &bottom, shade);
    ::FillRect(dc, &right, shade);
    ::ReleaseDC(m_hWnd, dc);
}

void CVxMenuButton::OnMouseMove(UINT nFlags, POINT point)
{
    CRect client;
    GetClientRect(&client);
    BOOL inside = ::PtInRect(&client, point);
    BOOL pushed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
    if (inside)
        m_bHot = TRUE;
    else if (!pushed)
        m_bHot = FALSE;
    if (m_bFlat)
    {
        if (inside && !pushed)
        {
            // Without the capture, moves outside the button would go to other windows, and the
            // raised frame would stay.
            if (::GetCapture() != m_hWnd)
                ::SetCapture(m_hWnd);
            DrawFrame(TRUE);
        }
        else if (!inside)
        {
            DrawFrame(FALSE);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
    }
    else if (!(nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
    {
        // This branch runs only with no mouse button down, so the capture that a press relies on
        // is left alone.
        if (inside && ::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
        else if (!inside && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    Default();
}
