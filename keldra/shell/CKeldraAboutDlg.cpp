/*
 * Gives the link its address and its shorter visible text once the dialog's controls exist.
 */
#include "CKeldraAboutDlg.h"

#include "CDataExchange.h"
#include "KeldraShellResources.h"

const char CKeldraAboutDlg::kWebSiteUrl[] = "https://www.kovascenecraft.com/";
const char CKeldraAboutDlg::kWebSiteHost[] = "www.kovascenecraft.com";

CKeldraAboutDlg::CKeldraAboutDlg() : CDialog(IDD_KELDRA_ABOUT)
{
}

void CKeldraAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_KELDRA_ABOUT_LINK, m_link);
}

BOOL CKeldraAboutDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_link; the calls below need that.
    CDialog::OnInitDialog();
    m_link.SetURL(kWebSiteUrl);
    m_link.SetWindowText(kWebSiteHost);
    return TRUE;
}
