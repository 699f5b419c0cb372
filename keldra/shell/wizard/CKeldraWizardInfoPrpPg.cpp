/*
 * Shows the figures and the state of a running capture as text in four dialog fields. All four
 * start as "N/A" when the dialog is created and are then overwritten through the Show methods. The
 * page keeps no copy of the texts, so a call made before its window exists leaves no trace.
 */
#include "CKeldraWizardInfoPrpPg.h"

#include "CKeldraWizardPrpSht.h"
#include "KeldraWizardResources.h"

namespace {

const char kNotAvailable[] = "N/A";
const int kFields[] = {IDC_KELDRA_WIZARD_CAPTURED_FRAMES, IDC_KELDRA_WIZARD_DROPPED_FRAMES, IDC_KELDRA_WIZARD_ELAPSED,
                       IDC_KELDRA_WIZARD_STATE};

} // namespace

CKeldraWizardInfoPrpPg::CKeldraWizardInfoPrpPg(CKeldraWizardPrpSht& sheet)
    : CPropertyPage(IDD_KELDRA_WIZARD_CAPTURING), m_sheet(sheet)
{
    m_psp.dwFlags |= PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE | PSP_HASHELP;
    m_psp.pszHeaderTitle = "Capturing...";
    m_psp.pszHeaderSubTitle = "Kova Scenecraft is capturing.";
}

BOOL CKeldraWizardInfoPrpPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int id : kFields)
        SetField(id, kNotAvailable);
    return TRUE;
}

BOOL CKeldraWizardInfoPrpPg::OnSetActive()
{
    m_sheet.SetPageButtons(FALSE, FALSE, TRUE, FALSE);
    return CPropertyPage::OnSetActive();
}

void CKeldraWizardInfoPrpPg::ShowProgress(const CString& frames, const CString& dropped, const CString& elapsed)
{
    SetField(IDC_KELDRA_WIZARD_CAPTURED_FRAMES, frames);
    SetField(IDC_KELDRA_WIZARD_DROPPED_FRAMES, dropped);
    // An empty elapsed text leaves the time already shown in place, whereas the two frame counts
    // are written even when empty.
    if (!elapsed.IsEmpty())
        SetField(IDC_KELDRA_WIZARD_ELAPSED, elapsed);
}

void CKeldraWizardInfoPrpPg::ShowState(const CString& state)
{
    SetField(IDC_KELDRA_WIZARD_STATE, state);
}

void CKeldraWizardInfoPrpPg::SetField(int id, const CString& text)
{
    if (m_hWnd)
        SetDlgItemText(id, text);
}
