/*
 * Edits a private copy of the preferences, so that closing the dialog without OK changes none of
 * them. OnInitDialog loads the members from the settings, the worklist and the start-up choices,
 * DoDataExchange moves them to or from the controls, and OnOK stores them. The three objects are
 * held by reference and must outlive the dialog.
 */
#include "CKeldraPreferencesDlg.h"

#include "CDataExchange.h"
#include "CWaitCursor.h"
#include "KeldraDialogsResources.h"

namespace {

// The program's own folder chooser.
const int kFolderChooserStyle = 2;

} // namespace

const char CKeldraPreferencesDlg::kFolderChooserTitle[] = "Select temporary folder";

BEGIN_MESSAGE_MAP(CKeldraPreferencesDlg, CDialog)
    ON_BN_CLICKED(IDC_KELDRA_PREFERENCES_ASSOCIATE, OnSetAssociation)
END_MESSAGE_MAP()

CKeldraPreferencesDlg::CKeldraPreferencesDlg(CKeldraAppSettingsModel& settings, CKeldraProjectModel& worklist,
                                             IKeldraStartupChoices& choices, CWnd* pParent)
    : CDialog(IDD_KELDRA_PREFERENCES, pParent), m_settings(settings), m_worklist(worklist), m_choices(choices)
{
}

BOOL CKeldraPreferencesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The folder edit is set up before UpdateData(FALSE) puts the folder text into its control.
    m_folderEdit.Initialize(IDC_KELDRA_PREFERENCES_FOLDER, this);
    m_folderEdit.SetDialogTitle(kFolderChooserTitle);
    m_folderEdit.SetBrowseStyle(kFolderChooserStyle);
    m_showTrayIcon = m_settings.GetShowTrayIcon();
    m_verifyAssociation = m_settings.GetVerifyAssociation();
    m_warnLargePreview = m_settings.GetWarnLargePreview();
    m_warnFullInterleave = m_settings.GetWarnFullInterleave();
    m_notifyPreviewDisabled = m_settings.GetNotifyPreviewDisabled();
    m_warnRoundToFour = m_settings.GetWarnRoundToFour();
    m_startInWizard = m_choices.GetStoredStartInWizardMode();
    m_addCapturedFiles = m_worklist.m_addCapturedFiles;
    m_folder = m_settings.GetTempFolder();
    UpdateData(FALSE);
    return TRUE;
}

// One list serves both directions: UpdateData(FALSE) fills the controls from the members,
// UpdateData(TRUE) reads them back.
void CKeldraPreferencesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_WIZARD, m_startInWizard);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_TRAY_ICON, m_showTrayIcon);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_LARGE_PREVIEW, m_warnLargePreview);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_FULL_INTERLEAVE, m_warnFullInterleave);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_PREVIEW_DISABLED, m_notifyPreviewDisabled);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_ROUND_TO_FOUR, m_warnRoundToFour);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_ADD_CAPTURED, m_addCapturedFiles);
    DDX_Check(pDX, IDC_KELDRA_PREFERENCES_VERIFY_ASSOCIATION, m_verifyAssociation);
    DDX_Text(pDX, IDC_KELDRA_PREFERENCES_FOLDER, m_folder);
}

void CKeldraPreferencesDlg::OnOK()
{
    // When the exchange fails nothing has been stored yet, and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    m_settings.SetShowTrayIcon(m_showTrayIcon);
    m_settings.SetVerifyAssociation(m_verifyAssociation);
    m_settings.SetWarnLargePreview(m_warnLargePreview);
    m_settings.SetWarnFullInterleave(m_warnFullInterleave);
    m_settings.SetNotifyPreviewDisabled(m_notifyPreviewDisabled);
    m_settings.SetWarnRoundToFour(m_warnRoundToFour);
    m_choices.SetStartInWizardMode(m_startInWizard);
    // A folder of 259 characters is stored; one of 260 leaves the old folder in place while the
    // other values are still written.
    if (m_folder.GetLength() <= kMaxFolderLength)
        m_settings.SetTempFolder(m_folder);
    m_worklist.m_addCapturedFiles = m_addCapturedFiles;
    // Closes directly, since CDialog::OnOK would run the data exchange a second time.
    EndDialog(IDOK);
}

// Works without the dialog's members, so unsaved check boxes play no part in it.
void CKeldraPreferencesDlg::OnSetAssociation()
{
    CWaitCursor wait;
    m_choices.AssociateWorklistFiles();
}
