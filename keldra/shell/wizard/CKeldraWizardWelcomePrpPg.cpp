#include "CKeldraWizardWelcomePrpPg.h"

#include "CKeldraAboutDlg.h"
#include "CKeldraWizardPrpSht.h"
#include "KeldraWizardResources.h"

namespace {

// The message font of the non-client metrics as the system filled them before the padded border
// width was added: the part of the structure every version of the system answers.
const UINT kMetricsSize = 340;
static_assert(kMetricsSize <= sizeof(NONCLIENTMETRICSA), "the older metrics are a prefix of the current ones");
const LONG kTitleWeight = FW_BOLD;
const int kTitlePoints = 10;
const char kTitleFace[] = "Verdana Bold";
const int kBottomGap = 5;

} // namespace

BEGIN_MESSAGE_MAP(CKeldraWizardWelcomePrpPg, CPropertyPage)
    ON_BN_CLICKED(IDC_KELDRA_WIZARD_WELCOME_ABOUT, OnAbout)
END_MESSAGE_MAP()

CKeldraWizardWelcomePrpPg::CKeldraWizardWelcomePrpPg(CKeldraWizardPrpSht& sheet)
    : CPropertyPage(IDD_KELDRA_WIZARD_WELCOME), m_sheet(sheet)
{
    m_psp.dwFlags |= PSP_HIDEHEADER | PSP_HASHELP;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = kMetricsSize;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0))
        return;
    LOGFONTA title = metrics.lfMessageFont;
    title.lfWeight = kTitleWeight;
    lstrcpynA(title.lfFaceName, kTitleFace, LF_FACESIZE);
    HDC screen = ::GetDC(nullptr);
    title.lfHeight = -(kTitlePoints * ::GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ::ReleaseDC(nullptr, screen);
    m_titleFont.CreateFontIndirect(&title);
}

BOOL CKeldraWizardWelcomePrpPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_titleFont.GetSafeHandle())
        GetDlgItem(IDC_KELDRA_WIZARD_WELCOME_TITLE)->SetFont(&m_titleFont);
    return TRUE;
}

BOOL CKeldraWizardWelcomePrpPg::OnSetActive()
{
    m_sheet.SetPageButtons(FALSE, TRUE, FALSE, TRUE);
    return CPropertyPage::OnSetActive();
}

void CKeldraWizardWelcomePrpPg::PlaceBottomControls()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    for (int id : {IDC_KELDRA_WIZARD_WELCOME_ABOUT, IDC_KELDRA_WIZARD_WELCOME_NEXT})
    {
        CWnd* control = GetDlgItem(id);
        if (!control)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.OffsetRect(0, client.bottom - kBottomGap - rect.bottom);
        control->MoveWindow(&rect);
    }
}

void CKeldraWizardWelcomePrpPg::OnAbout()
{
    m_sheet.RunReportingFailure([] {
        CKeldraAboutDlg about;
        about.DoModal();
    });
}
