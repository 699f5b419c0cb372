#include "CVxOverwriteDlg.h"

#include "CDataExchange.h"
#include "VxRichTextFit.h"
#include "VxUiResources.h"

BEGIN_MESSAGE_MAP(CVxOverwriteDlg, CDialog)
    ON_BN_CLICKED(IDC_VX_OVERWRITE_REPLACE, OnOK)
    ON_BN_CLICKED(IDC_VX_OVERWRITE_SKIP, OnSkip)
    ON_BN_CLICKED(IDC_VX_OVERWRITE_RENAME, OnRename)
    ON_BN_CLICKED(IDC_VX_OVERWRITE_ABORT, OnCancel)
END_MESSAGE_MAP()

CVxOverwriteDlg::CVxOverwriteDlg(CWnd* pParent) : CDialog(IDD_VX_OVERWRITE, pParent)
{
}

void CVxOverwriteDlg::SetTexts(const char* caption, const char* message)
{
    m_caption = caption;
    m_message = message;
}

void CVxOverwriteDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_VX_OVERWRITE_ABORT, m_abort);
    DDX_Control(pDX, IDC_VX_OVERWRITE_RENAME, m_rename);
    DDX_Control(pDX, IDC_VX_OVERWRITE_SKIP, m_skip);
    DDX_Control(pDX, IDC_VX_OVERWRITE_REPLACE, m_replace);
    DDX_Control(pDX, IDC_VX_OVERWRITE_APPLY_ALL, m_applyToAll);
    DDX_Control(pDX, IDC_VX_OVERWRITE_ICON, m_iconCtrl);
    DDX_Control(pDX, IDC_VX_OVERWRITE_LINE, m_line);
}

BOOL CVxOverwriteDlg::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetWindowText(m_caption);
    CRect scale(0, 0, 1000, 1000);
    MapDialogRect(&scale);
    m_scale = {scale.Width(), scale.Height()};
    m_iconCtrl.SetIcon(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_QUESTION)));

    m_textCtrl.Create(WS_CHILD | WS_VISIBLE | ES_READONLY | ES_MULTILINE, CRect(0, 0, 1, 1), this,
                      static_cast<UINT>(-1));
    m_textCtrl.SetBackgroundColor(FALSE, ::GetSysColor(COLOR_BTNFACE));
    m_textCtrl.SetFont(GetFont());
    m_textCtrl.SetWindowText(m_message);
    m_textCtrl.SetEventMask(ENM_REQUESTRESIZE);
    FitRichEditWidth(m_textCtrl, m_textSize);

    CRect icon;
    m_iconCtrl.GetWindowRect(&icon);
    CRect check;
    m_applyToAll.GetWindowRect(&check);
    CRect button;
    m_abort.GetWindowRect(&button);
    CRect client;
    GetClientRect(&client);

    int tw = m_textSize.cx;
    int th = m_textSize.cy;
    int contentHeight = th > icon.Height() ? th : icon.Height();
    int textLeft = ScaleX(m_leftMargin) + icon.Width() + ScaleX(m_iconTextGap);
    int width = client.Width();
    if (tw + icon.Width() + ScaleX(m_iconTextGap) >= client.Width())
        width = tw + icon.Width() + ScaleX(m_iconTextGap) + ScaleX(m_rightMargin) + ScaleX(m_leftMargin);
    int bottom = ScaleY(m_bottomMargin);
    int fullHeight = ScaleY(m_topMargin) + contentHeight + ScaleY(2 * m_textButtonGap) + 2 * bottom + check.Height() +
                     button.Height() + 2;

    m_textCtrl.MoveWindow((width + textLeft - (tw + 2) - ScaleX(m_rightMargin)) / 2, ScaleY(m_topMargin), tw + 2, th);
    m_line.MoveWindow(0, fullHeight - 2 * bottom - check.Height() - 2, width, 2);
    m_applyToAll.MoveWindow(ScaleX(m_leftMargin), fullHeight - check.Height() - bottom, check.Width(), check.Height());

    CButton* row[] = {&m_replace, &m_skip, &m_rename, &m_abort};
    int shown = m_mode == 1 ? 3 : 4;
    int x = (width - shown * (button.Width() + ScaleX(m_buttonGap))) / 2;
    int y = fullHeight - check.Height() - button.Height() - 3 * bottom - 2;
    for (CButton* each : row)
    {
        if (m_mode == 1 && each == &m_skip)
            continue;
        each->MoveWindow(x, y, button.Width(), button.Height());
        x += button.Width() + ScaleX(m_buttonGap);
    }

    int height = fullHeight;
    if (m_mode == 1 || m_mode == 2)
    {
        m_line.ShowWindow(SW_HIDE);
        m_applyToAll.ShowWindow(SW_HIDE);
        height = fullHeight - check.Height() - 2 * bottom - 2;
    }
    if (m_mode == 1)
        m_skip.ShowWindow(SW_HIDE);
    if (m_mode == 2)
        m_skip.SetWindowText("Re&use");

    CRect window(0, 0, width, height);
    CalcWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    return TRUE;
}

BOOL CVxOverwriteDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == EN_REQUESTRESIZE)
    {
        const RECT& size = reinterpret_cast<const REQRESIZE*>(lParam)->rc;
        m_textSize = {size.right - size.left, size.bottom - size.top};
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CVxOverwriteDlg::EndWith(int code)
{
    HWND check = ::GetDlgItem(m_hWnd, IDC_VX_OVERWRITE_APPLY_ALL);
    if (check && ::SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED)
        code += 0x100;
    EndDialog(code);
}

void CVxOverwriteDlg::OnOK()
{
    EndWith(m_mode == 2 ? 16 : IDOK);
}

void CVxOverwriteDlg::OnSkip()
{
    EndWith(m_mode == 2 ? 32 : IDCANCEL);
}

void CVxOverwriteDlg::OnRename()
{
    EndWith(4);
}

void CVxOverwriteDlg::OnCancel()
{
    EndWith(8);
}
