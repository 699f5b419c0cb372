#include "CVxMessageBoxEx.h"

#include <cstring>

#include "CButton.h"
#include "CFont.h"
#include "CWinApp.h"
#include "VxRichTextFit.h"

namespace {

const UINT kCheckBoxId = 1024;
const UINT kIconId = 0xFFFF;
const char kCheckBoxText[] = "&Don't show this dialog again";

// DLGTEMPLATEEX: WS_EX_APPWINDOW; WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
// DS_SETFONT; no controls; 185 x 92 units; title "."; "MS Sans Serif" 8 point, character set 1.
// Size and title are placeholders: the box sizes and names itself before it shows.
alignas(4) const WORD kTemplate[] = {
    1,      0xFFFF,             // version, signature
    0,      0,                  // help id
    0x0000, 0x0004,             // extended style
    0x00C0, 0x90C8,             // style
    0,                          // controls
    0,      0,      185,    92, // x, y, cx, cy
    0,      0,                  // menu, class
    '.',    0,                  // title
    8,      0,      0x0100,     // point size, weight, italic 0 and character set 1
    'M',    'S',    ' ',    'S', 'a', 'n', 's', ' ', 'S', 'e', 'r', 'i', 'f', 0,
};

} // namespace

CVxMessageBoxEx::CVxMessageBoxEx(CWnd* pParent) : m_caption(AfxGetAppName())
{
    m_pParentWnd = pParent;
}

BOOL CVxMessageBoxEx::SetText(const char* text)
{
    m_text = text;
    return TRUE;
}

void CVxMessageBoxEx::SetIcon(HICON icon)
{
    m_hIcon = icon;
    m_iconSize = {0, 0};
    ICONINFO info = {};
    if (icon && ::GetIconInfo(icon, &info))
    {
        BITMAP bitmap = {};
        if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bitmap, &bitmap))
            m_iconSize = {bitmap.bmWidth, bitmap.bmHeight};
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
    }
}

void CVxMessageBoxEx::SetStandardIcon(LPCSTR systemIconId)
{
    SetIcon(::LoadIconA(nullptr, systemIconId));
}

void CVxMessageBoxEx::AddButton(UINT id, BOOL isDefault, BOOL isEscape, const char* text)
{
    m_buttons.push_back({id, CString(text)});
    if (isDefault)
        m_defaultId = static_cast<int>(id);
    if (isEscape)
        m_escapeId = static_cast<int>(id);
}

INT_PTR CVxMessageBoxEx::DoModal()
{
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(kTemplate), m_pParentWnd);
    return CDialog::DoModal();
}

DWORD CALLBACK CVxMessageBoxEx::StreamText(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* done)
{
    // Called by the control inside EM_STREAMIN; copying cannot throw.
    CVxMessageBoxEx* box = reinterpret_cast<CVxMessageBoxEx*>(cookie);
    LONG left = box->m_text.GetLength() - box->m_streamed;
    LONG count = left < bytes ? left : bytes;
    std::memcpy(buffer, box->m_text.GetString() + box->m_streamed, static_cast<size_t>(count));
    box->m_streamed += count;
    *done = count;
    return 0;
}

BOOL CVxMessageBoxEx::OnInitDialog()
{
    ModifyStyleEx(WS_EX_APPWINDOW, 0);
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetWindowText(m_caption);
    CRect scale(0, 0, 1000, 1000);
    MapDialogRect(&scale);
    m_scale = {scale.Width(), scale.Height()};

    // The text.
    CFont* font = GetFont();
    m_textCtrl.Create(WS_CHILD | WS_VISIBLE | ES_READONLY | ES_MULTILINE, CRect(0, 0, 1, 1), this,
                      static_cast<UINT>(-1));
    m_textCtrl.SetBackgroundColor(FALSE, ::GetSysColor(COLOR_BTNFACE));
    m_textCtrl.SetFont(font);
    if (m_richText)
    {
        m_streamed = 0;
        EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(this), 0, StreamText};
        m_textCtrl.StreamIn(SF_RTF, stream);
    }
    else
    {
        m_textCtrl.SetWindowText(m_text);
    }
    m_textCtrl.SetEventMask(ENM_REQUESTRESIZE);
    FitRichEditWidth(m_textCtrl, m_textSize);

    // The icon.
    if (m_hIcon)
    {
        m_icon.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED | SS_ICON, CRect(0, 0, 1, 1), this, kIconId);
        m_icon.SetIcon(m_hIcon);
    }

    // The buttons share one size: the widest text (at least the minimum) plus inner margins.
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, font ? font->GetSafeHandle() : nullptr);
    m_buttonSize = {ScaleX(m_minButtonWidth), 0};
    for (const BTNDATA& button : m_buttons)
    {
        SIZE extent = {};
        ::GetTextExtentPoint32A(dc, button.text, button.text.GetLength(), &extent);
        if (extent.cx > m_buttonSize.cx)
            m_buttonSize.cx = extent.cx;
        if (extent.cy > m_buttonSize.cy)
            m_buttonSize.cy = extent.cy;
        CButton created;
        created.Create(button.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 1, 1), this, button.id);
        created.SetFont(font);
        created.Detach();
    }
    m_buttonSize.cx += 2 * ScaleX(m_buttonMarginX);
    m_buttonSize.cy += 2 * ScaleY(m_buttonMarginY);
    m_checkRowHeight = 0;
    if (m_showCheckBox)
    {
        SIZE extent = {};
        ::GetTextExtentPoint32A(dc, kCheckBoxText, static_cast<int>(std::strlen(kCheckBoxText)), &extent);
        m_checkRowHeight = extent.cy + 2 * ScaleY(m_buttonMarginY);
        CButton check;
        check.Create(kCheckBoxText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(0, 0, 1, 1), this,
                     kCheckBoxId);
        check.SetFont(font);
        check.Detach();
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);

    // Layout in pixels.
    int count = static_cast<int>(m_buttons.size());
    int textLeft = ScaleX(m_leftMargin) + (m_hIcon ? m_iconSize.cx + ScaleX(m_iconTextGap) : 0);
    int contentWidth = m_textSize.cx + (m_hIcon ? m_iconSize.cx + ScaleX(m_iconTextGap) : 0);
    int contentHeight = m_hIcon && m_iconSize.cy > m_textSize.cy ? m_iconSize.cy : m_textSize.cy;
    int rowWidth = count * m_buttonSize.cx + (count - 1) * ScaleX(m_buttonGap);
    if (count == 0)
        rowWidth = 0;
    if (contentWidth < rowWidth)
        contentWidth = rowWidth;
    int clientWidth = contentWidth + ScaleX(m_leftMargin) + ScaleX(m_rightMargin);
    int clientHeight = ScaleY(m_topMargin) + contentHeight + ScaleY(m_textButtonGap) + m_buttonSize.cy +
                       ScaleY(m_bottomMargin) + m_checkRowHeight;
    CRect window(0, 0, clientWidth, clientHeight);
    CalcWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    if (m_hIcon)
        m_icon.MoveWindow(ScaleX(m_leftMargin), ScaleY(m_topMargin), m_iconSize.cx, m_iconSize.cy);
    int textWidth = m_textSize.cx + 2;
    m_textCtrl.MoveWindow((clientWidth - ScaleX(m_rightMargin) + textLeft - textWidth) / 2, ScaleY(m_topMargin),
                          textWidth, m_textSize.cy);
    int x = (clientWidth - rowWidth) / 2;
    int y = clientHeight - m_buttonSize.cy - m_checkRowHeight - ScaleY(m_bottomMargin);
    for (const BTNDATA& button : m_buttons)
    {
        ::MoveWindow(::GetDlgItem(m_hWnd, static_cast<int>(button.id)), x, y, m_buttonSize.cx, m_buttonSize.cy, TRUE);
        x += m_buttonSize.cx + ScaleX(m_buttonGap);
    }
    if (m_showCheckBox)
        ::MoveWindow(::GetDlgItem(m_hWnd, kCheckBoxId), ScaleX(m_leftMargin), clientHeight - m_checkRowHeight,
                     clientWidth, m_checkRowHeight, TRUE);

    if (m_escapeId == -1)
        ModifyStyle(WS_SYSMENU, 0);
    if (m_defaultId == -1)
        return TRUE;
    ::SetFocus(::GetDlgItem(m_hWnd, m_defaultId));
    SetDefID(static_cast<UINT>(m_defaultId));
    return FALSE;
}

BOOL CVxMessageBoxEx::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL)
        {
            if (m_escapeId != -1)
                EndDialog(m_escapeId);
            return TRUE;
        }
        if (pMsg->wParam == VK_RETURN)
        {
            int focused = ::GetDlgCtrlID(::GetFocus());
            for (const BTNDATA& button : m_buttons)
            {
                if (static_cast<int>(button.id) == focused)
                    m_defaultId = focused;
            }
            EndDialog(m_defaultId);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CVxMessageBoxEx::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_CLOSE)
    {
        if (m_escapeId != -1)
            EndDialog(m_escapeId);
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == EN_REQUESTRESIZE)
    {
        const RECT& size = reinterpret_cast<const REQRESIZE*>(lParam)->rc;
        m_textSize = {size.right - size.left, size.bottom - size.top};
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CVxMessageBoxEx::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == 0 && !pHandlerInfo && nID != kIconId)
    {
        if (m_showCheckBox && nID == kCheckBoxId)
        {
            m_checkBoxState = IsDlgButtonChecked(kCheckBoxId);
            return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        }
        EndDialog(static_cast<int>(nID));
        return TRUE;
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
