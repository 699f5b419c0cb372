/*
 * Asks for a URL and writes the typed text into a string that belongs to the caller.
 * SetResultString keeps only the pointer, so the string has to live until the dialog has closed,
 * and only OnOK writes to it. The library build takes the Help button away as the dialog opens.
 */
#include "CMMPlayerOpenURLDlg.h"

#include "CDataExchange.h"
#include "CRect.h"
#include "CVxExceptionKinds.h"
#include "PlayerResources.h"

CMMPlayerOpenURLDlg::CMMPlayerOpenURLDlg(CWnd* parent, MMPlayerBuild build)
    : CDialog(IDD_MMPLAYER_OPEN_URL, parent), m_build(build)
{
}

BOOL CMMPlayerOpenURLDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_build == MMPlayerBuild::Library)
        RemoveHelp();
    return TRUE;
}

void CMMPlayerOpenURLDlg::RemoveHelp()
{
    CWnd* help = GetDlgItem(ID_MMPLAYER_HELP);
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (!help || !ok || !cancel)
        return;
    // Each button takes the place of the one to its right.
    CRect helpPlace;
    CRect cancelPlace;
    help->GetWindowRect(&helpPlace);
    // Both places are read before anything moves, because OK needs the place that Cancel is about
    // to leave.
    cancel->GetWindowRect(&cancelPlace);
    ScreenToClient(&helpPlace);
    ScreenToClient(&cancelPlace);
    help->DestroyWindow();
    cancel->MoveWindow(&helpPlace);
    ok->MoveWindow(&cancelPlace);
}

void CMMPlayerOpenURLDlg::SetResultString(CString* target)
{
    if (!target)
        throw CVxInvalidArgumentException("");
    m_result = target;
}

void CMMPlayerOpenURLDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MMPLAYER_URL, m_url);
}

void CMMPlayerOpenURLDlg::OnOK()
{
    // Read before the base class ends the dialog. Without a target string OK simply closes it.
    if (m_result)
        m_url.GetWindowText(*m_result);
    CDialog::OnOK();
}
