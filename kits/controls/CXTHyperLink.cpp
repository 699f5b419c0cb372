/*
 * Both ways of getting a window, creation and subclassing, lead to MakeLink, which sets the notify
 * style and the underlined font. The style matters for clicks: without SS_NOTIFY a static control
 * sends no STN_CLICKED, and OnClicked would not run. A click then goes through OpenTarget to the
 * shell function held in g_shellOpen, which all links share.
 */
#include "CXTHyperLink.h"

#include <shellapi.h>

namespace {

CXTHyperLink::ShellOpenFunction g_shellOpen = ::ShellExecuteA;

// ShellExecute's results above this value mean success.
const INT_PTR kShellOpened = 32;

} // namespace

BEGIN_MESSAGE_MAP(CXTHyperLink, CStatic)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CXTHyperLink::~CXTHyperLink()
{
    // The window goes before the font it uses.
    DestroyWindow();
}

CXTHyperLink::ShellOpenFunction CXTHyperLink::SetShellOpenFunction(ShellOpenFunction pfnOpen)
{
    ShellOpenFunction previous = g_shellOpen;
    // Null restores the real shell function.
    g_shellOpen = pfnOpen ? pfnOpen : ::ShellExecuteA;
    return previous;
}

CString CXTHyperLink::GetURL() const
{
    if (!m_url.IsEmpty())
        return m_url;
    // The window text is cut to 511 characters plus the terminating zero.
    char text[512] = "";
    ::GetWindowTextA(m_hWnd, text, sizeof text);
    return CString(text);
}

BOOL CXTHyperLink::OpenTarget()
{
    CString target = GetURL();
    if (target.IsEmpty())
        return FALSE;
    HINSTANCE result = g_shellOpen(m_hWnd, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > kShellOpened;
}

void CXTHyperLink::PreSubclassWindow()
{
    MakeLink();
}

int CXTHyperLink::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    MakeLink();
    return 0;
}

void CXTHyperLink::MakeLink()
{
    ModifyStyle(0, SS_NOTIFY);
    HFONT current = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    LOGFONTA font = {};
    // A control that reports no font of its own uses the system font, so the default GUI font is
    // the model for the underlined one.
    if (!::GetObjectA(current ? static_cast<HGDIOBJ>(current) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font))
        return;
    font.lfUnderline = TRUE;
    m_linkFont.DeleteObject();
    if (m_linkFont.CreateFontIndirect(&font))
        SetFont(&m_linkFont);
}

HBRUSH CXTHyperLink::CtlColor(HDC hDC, HWND, UINT)
{
    ::SetTextColor(hDC, kLinkColor);
    ::SetBkMode(hDC, TRANSPARENT);
    // System colour brushes belong to the system and must not be deleted.
    return static_cast<HBRUSH>(::GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CXTHyperLink::OnSetCursor(WPARAM, LPARAM)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

void CXTHyperLink::OnClicked()
{
    OpenTarget();
}
