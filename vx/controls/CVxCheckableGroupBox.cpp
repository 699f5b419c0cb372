/*
 * Puts a real check box or radio button over a group box's caption and lets it govern the controls
 * lying inside the frame. CreateCheckButton must run first; until then GetCheck gives -1 and
 * SetCheck does nothing. Caption clicks, SetCheck and WM_ENABLE all lead to UpdateChildren, which
 * finds the affected controls by comparing screen rectangles, since they are siblings of the box
 * and not its own children. BM_GETCHECK and BM_SETCHECK are answered from the caption button, so
 * callers can treat the box as an ordinary check box.
 */
#include "CVxCheckableGroupBox.h"

#include <vector>

#include "CRect.h"
#include "CString.h"

namespace {

// The boxes of this class among the parent's children.
std::vector<CVxCheckableGroupBox*> SiblingBoxes(HWND parent)
{
    std::vector<CVxCheckableGroupBox*> boxes;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (auto* box = dynamic_cast<CVxCheckableGroupBox*>(CWnd::FromHandlePermanent(child)))
            boxes.push_back(box);
    }
    return boxes;
}

} // namespace

BEGIN_MESSAGE_MAP(CVxCheckableGroupBox, CButton)
    ON_BN_CLICKED(CVxCheckableGroupBox::kCaptionId, OnCaptionClicked)
    ON_MESSAGE(WM_ENABLE, OnEnable)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
END_MESSAGE_MAP()

void CVxCheckableGroupBox::CreateCheckButton(int nStyle)
{
    if (nStyle != BS_AUTOCHECKBOX && nStyle != BS_AUTORADIOBUTTON)
        return;
    CString text;
    GetWindowText(text);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // The button is 30 pixels wider than its text: a text 60 pixels wide gives a button from 5 to
    // 95.
    CRect place(5, 0, 5 + size.cx + 30, size.cy);
    if (!m_button.Create(text, WS_CHILD | static_cast<DWORD>(nStyle), place, this, kCaptionId))
        return;
    m_button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    m_button.ShowWindow(SW_SHOW);
}

int CVxCheckableGroupBox::GetCheck() const
{
    return m_button.m_hWnd ? m_button.GetCheck() : -1;
}

void CVxCheckableGroupBox::SetCheck(int nCheck)
{
    if (!m_button.m_hWnd)
        return;
    m_button.SetCheck(nCheck);
    UpdateChildren();
}

void CVxCheckableGroupBox::UpdateChildren()
{
    if (!m_bAutoEnable || !m_button.m_hWnd)
        return;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    // A checked caption that is itself disabled still gives FALSE, so disabling the whole box also
    // disables what lies in it.
    BOOL enable = m_button.GetCheck() == BST_CHECKED && m_button.IsWindowEnabled();
    CRect box;
    GetWindowRect(&box);
    std::vector<CVxCheckableGroupBox*> nested;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (child == m_hWnd)
            continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        CRect common;
        // The union equals rect only when rect holds the whole box: a frame of 0..200 around a box
        // of 10..100 unites to 0..200 and is left alone.
        CRect both;
        ::UnionRect(&both, &rect, &box);
        // Controls inside (or partly inside) the box; not a frame that holds the whole box.
        if (!::IntersectRect(&common, &rect, &box) || both == rect)
            continue;
        ::EnableWindow(child, enable);
        if (auto* inner = dynamic_cast<CVxCheckableGroupBox*>(CWnd::FromHandlePermanent(child)))
            nested.push_back(inner);
    }
    // The loop above may have enabled controls of an unchecked nested box; setting that box's own
    // check again makes it disable them. This waits for the loop to end, because later siblings
    // would otherwise be overwritten.
    for (CVxCheckableGroupBox* inner : nested)
        inner->SetCheck(inner->GetCheck());
}

void CVxCheckableGroupBox::OnCaptionClicked()
{
    UpdateChildren();
    HWND parent = ::GetParent(m_hWnd);
    if ((m_button.GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON && parent)
    {
        for (CVxCheckableGroupBox* other : SiblingBoxes(parent))
        {
            // SetCheck causes no click, so unchecking the others updates their controls without
            // coming back here.
            if (other != this && other->m_nGroup == m_nGroup)
                other->SetCheck(BST_UNCHECKED);
        }
    }
    if (parent)
        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CVxCheckableGroupBox::OnEnable(WPARAM wParam, LPARAM)
{
    LRESULT result = Default();
    if (m_button.m_hWnd)
        m_button.EnableWindow(static_cast<BOOL>(wParam));
    UpdateChildren();
    return result;
}

LRESULT CVxCheckableGroupBox::OnSetFocus(WPARAM, LPARAM)
{
    if (m_button.m_hWnd)
        m_button.SetFocus();
    return 0;
}

LRESULT CVxCheckableGroupBox::OnGetDlgCode(WPARAM, LPARAM)
{
    return DLGC_BUTTON;
}

LRESULT CVxCheckableGroupBox::OnGetCheck(WPARAM, LPARAM)
{
    return GetCheck();
}

LRESULT CVxCheckableGroupBox::OnSetCheck(WPARAM wParam, LPARAM)
{
    SetCheck(static_cast<int>(wParam));
    return 0;
}
