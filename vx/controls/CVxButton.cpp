/*
 * Loads, holds and draws the button's icons. The base class keeps the normal and pushed icons
 * while this class keeps the disabled one, so freeing and replacing must always deal with both
 * halves. Loading by id or name ends in SetIconHandles, which hands over the finished icons.
 */
#include "CVxButton.h"

#include "CDC.h"
#include "CWinApp.h"

namespace {

HICON LoadIconOfSize(LPCSTR name, int cx, int cy)
{
    return static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), name, IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

} // namespace

CVxButton::~CVxButton()
{
    // The kit's destructor frees only its own icons.
    DestroyDisabledIcon();
}

void CVxButton::DestroyDisabledIcon()
{
    if (m_hIconDisabled)
        ::DestroyIcon(m_hIconDisabled);
    // Cleared so that a second call, such as the destructor's after FreeIcons, does not destroy
    // the handle twice.
    m_hIconDisabled = nullptr;
}

void CVxButton::FreeIcons()
{
    DestroyDisabledIcon();
    CXTButton::FreeIcons();
}

BOOL CVxButton::SetIcons(int cx, int cy, LPCSTR lpszNormal, LPCSTR lpszPushed, LPCSTR lpszDisabled, BOOL bRedraw)
{
    // The old icons go before the new ones are loaded, so a failed load leaves the button without
    // them.
    FreeIcons();
    HICON normal = LoadIconOfSize(lpszNormal, cx, cy);
    if (!normal)
        return FALSE;
    HICON pushed = nullptr;
    if (lpszPushed)
    {
        pushed = LoadIconOfSize(lpszPushed, cx, cy);
        // Nothing owns the normal icon yet, so it has to be destroyed here when the pushed one
        // fails.
        if (!pushed)
        {
            ::DestroyIcon(normal);
            return FALSE;
        }
    }
    // A disabled icon that fails to load is no error, as DrawIcon then greys the normal one.
    HICON disabled = lpszDisabled ? LoadIconOfSize(lpszDisabled, cx, cy) : nullptr;
    return SetIconHandles(cx, cy, normal, pushed, disabled, bRedraw);
}

BOOL CVxButton::SetIconIds(int cx, int cy, UINT nNormal, UINT nPushed, UINT nDisabled)
{
    return SetIcons(cx, cy, MAKEINTRESOURCEA(nNormal), nPushed ? MAKEINTRESOURCEA(nPushed) : nullptr,
                    nDisabled ? MAKEINTRESOURCEA(nDisabled) : nullptr, TRUE);
}

BOOL CVxButton::SetIconHandles(int cx, int cy, HICON hNormal, HICON hPushed, HICON hDisabled, BOOL bRedraw)
{
    // SetIcon frees the previous icons (the disabled one too) before taking the new ones.
    SetIcon(CSize(cx, cy), hNormal, hPushed, FALSE);
    // Must follow SetIcon, which would otherwise destroy the new handle.
    m_hIconDisabled = hDisabled;
    if (bRedraw && m_hWnd)
        Invalidate();
    return TRUE;
}

void CVxButton::DrawIcon(CDC* pDC, UINT nState, CRect& rcItem)
{
    if (!m_hIcon)
        return;
    CPoint at = GetIconPosition(nState, rcItem);
    HICON icon = (nState & ODS_SELECTED) && m_hIconPushed ? m_hIconPushed : m_hIcon;
    UINT flags = DST_ICON;
    // Disabled overrides pushed: a disabled icon replaces whichever icon was picked above, and
    // without one that icon is drawn greyed.
    if (nState & ODS_DISABLED)
    {
        if (m_hIconDisabled)
            icon = m_hIconDisabled;
        else
            flags |= DSS_DISABLED;
    }
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.x, at.y, m_sizeIcon.cx,
                 m_sizeIcon.cy, flags);
}

BOOL CVxButton::PreTranslateMessage(MSG* pMsg)
{
    // The tip sees the message before the base class, whose result alone decides whether the
    // message is consumed.
    if (m_toolTip.m_hWnd)
    {
        m_toolTip.SendMessage(TTM_ACTIVATE, TRUE);
        m_toolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    return CXTButton::PreTranslateMessage(pMsg);
}
