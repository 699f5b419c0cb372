/*
 * Takes over an existing edit, narrows it and places a button in the space gained. A click is
 * reflected to the button, which passes it to OnBrowse of the edit.
 */
#include "SECBrowseEditBase.h"

#include "CRect.h"

BEGIN_MESSAGE_MAP(SECBrowseButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void SECBrowseButton::OnClicked()
{
    if (m_pEdit)
        m_pEdit->OnBrowse();
}

BOOL SECBrowseEditBase::Initialize(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CRect rect;
    GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    // The button is as wide as the edit is high, at the edit's right end.
    int width = rect.Height();
    // An edit from 10 to 210 that is 20 high now ends at 188, and the button runs from 190 to 210.
    MoveWindow(rect.left, rect.top, rect.Width() - width - 2, rect.Height());
    CRect place(rect.right - width, rect.top, rect.right, rect.bottom);
    m_button.m_pEdit = this;
    if (!m_button.Create("...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place, pParent, 0xFFFF))
        return FALSE;
    m_button.SetFont(GetFont());
    return TRUE;
}
