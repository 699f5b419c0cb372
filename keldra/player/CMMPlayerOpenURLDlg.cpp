#include "CMMPlayerOpenURLDlg.h"

#include "CDataExchange.h"
#include "CVxExceptionKinds.h"
#include "PlayerResources.h"

CMMPlayerOpenURLDlg::CMMPlayerOpenURLDlg(CWnd* parent) : CDialog(IDD_MMPLAYER_OPEN_URL, parent)
{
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
    if (m_result)
        m_url.GetWindowText(*m_result);
    CDialog::OnOK();
}
