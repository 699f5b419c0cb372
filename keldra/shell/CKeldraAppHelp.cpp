// The application's help overrides: every request reaches HTML Help through CKeldraHtmlHelp.
#include "CKeldraApp.h"
#include "CKeldraHtmlHelp.h"
#include "CWnd.h"
#include "KfwMessages.h"

namespace {

// WM_HELP and context-menu help name the control that has the focus, when it is a control.
HWND FocusedControl()
{
    HWND focus = ::GetFocus();
    if (!focus || !(::GetWindowLongA(focus, GWL_STYLE) & WS_CHILD) || ::GetDlgCtrlID(focus) == 0)
        return nullptr;
    return focus;
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

void CKeldraApp::HtmlHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWnd* main = AfxGetMainWnd();
    CKeldraHtmlHelp::Show(m_htmlHelpEntry, main ? main->GetSafeHwnd() : nullptr, FocusedControl(), m_strHelpFilePath,
                          dwData, nCmd);
}

void CKeldraApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    HtmlHelp(dwData, CKeldraHtmlHelp::CommandFromWinHelp(nCmd));
}

void CKeldraApp::WinHelpInternal(DWORD_PTR dwData, UINT nCmd)
{
    WinHelp(dwData, nCmd);
}
