#include "CKeldraWizardSourcePrpPg.h"

#include "CKeldraWizardPrpSht.h"
#include "KeldraWizardResources.h"

namespace {

// The radio buttons follow the kinds' order: desktop, active window, its client area, a picked
// window, a picked area.
const int kFirstKind = IDC_KELDRA_WIZARD_SOURCE_DESKTOP;
const int kLastKind = IDC_KELDRA_WIZARD_SOURCE_AREA;

} // namespace

BEGIN_MESSAGE_MAP(CKeldraWizardSourcePrpPg, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_KELDRA_WIZARD_SOURCE_DESKTOP, IDC_KELDRA_WIZARD_SOURCE_AREA, OnKindClicked)
    ON_BN_CLICKED(IDC_KELDRA_WIZARD_SOURCE_SELECT_WINDOW, OnSelectWindow)
    ON_BN_CLICKED(IDC_KELDRA_WIZARD_SOURCE_SELECT_AREA, OnSelectArea)
    ON_BN_CLICKED(IDC_KELDRA_WIZARD_SOURCE_OPTIONS, OnSourceOptions)
END_MESSAGE_MAP()

CKeldraWizardSourcePrpPg::CKeldraWizardSourcePrpPg(CKeldraWizardPrpSht& sheet)
    : CPropertyPage(IDD_KELDRA_WIZARD_SOURCE), m_sheet(sheet)
{
    m_psp.dwFlags |= PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE | PSP_HASHELP;
    m_psp.pszHeaderTitle = "Select Source";
    m_psp.pszHeaderSubTitle = "What screen part do you want to capture?";
}

BOOL CKeldraWizardSourcePrpPg::OnSetActive()
{
    m_sheet.SetPageButtons(TRUE, TRUE, TRUE, TRUE);
    ShowKind();
    return CPropertyPage::OnSetActive();
}

void CKeldraWizardSourcePrpPg::ShowKind()
{
    const int kind = m_sheet.GetSourceKind();
    for (int id = kFirstKind; id <= kLastKind; ++id)
        CheckDlgButton(id, id - kFirstKind == kind ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_KELDRA_WIZARD_SOURCE_SELECT_WINDOW)->EnableWindow(kind == CKeldraWizardPrpSht::PickedWindowKind);
    GetDlgItem(IDC_KELDRA_WIZARD_SOURCE_SELECT_AREA)->EnableWindow(kind == CKeldraWizardPrpSht::DesktopAreaKind);
}

void CKeldraWizardSourcePrpPg::OnKindClicked(UINT)
{
    for (int id = kFirstKind; id <= kLastKind; ++id)
    {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
        {
            m_sheet.SetSourceKind(id - kFirstKind);
            break;
        }
    }
    ShowKind();
}

void CKeldraWizardSourcePrpPg::OnSelectWindow()
{
    m_sheet.RunReportingFailure([this] { m_sheet.SelectSourceWindow(); });
}

void CKeldraWizardSourcePrpPg::OnSelectArea()
{
    m_sheet.RunReportingFailure([this] { m_sheet.SelectSourceArea(); });
}

void CKeldraWizardSourcePrpPg::OnSourceOptions()
{
    m_sheet.RunSourceOptions();
}
