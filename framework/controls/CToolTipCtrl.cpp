/*
 * Drives a tool-tip window through messages to m_hWnd, so Create has to succeed before the other
 * methods are of use. Adding a tool and changing its text describe the tool through the same
 * helper. A text change therefore reaches its tool when it names the same window and id that
 * AddTool was given.
 */
#include "CToolTipCtrl.h"

#include <commctrl.h>

namespace {

TTTOOLINFOA ToolInfo(CWnd* pWnd, LPCSTR lpszText, UINT_PTR nIDTool)
{
    TTTOOLINFOA info = {};
    // The V1 size leaves out the later reserved field; older versions of the common controls
    // refuse the longer structure.
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
    // Without an id the tool is the window itself: uId holds its handle, and TTF_IDISHWND says so.
    info.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(info.hwnd);
    info.uFlags = nIDTool ? 0 : TTF_IDISHWND;
    info.lpszText = const_cast<LPSTR>(lpszText);
    return info;
}

} // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TTTOOLINFOA info = ToolInfo(pWnd, lpszText, nIDTool);
    // A tool with an id but no rectangle gets the client area as it is at this moment.
    if (lpRectTool)
        info.rect = *lpRectTool;
    else if (nIDTool)
        ::GetClientRect(info.hwnd, &info.rect);
    return ::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA info = ToolInfo(pWnd, lpszText, nIDTool);
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    ::SendMessageA(m_hWnd, TTM_ACTIVATE, bActivate, 0);
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}
