/*
 * Keeps the path of the file to record to in step with an edit box and enables Play and Speedup
 * according to it. m_path is the copy that counts: typing reaches it through OnPathChanged, other
 * code through SetPath, and both refresh the buttons. m_inPathChange marks the page's own writes
 * to the box, so that the notification they raise is not taken for typing. When the box loses the
 * focus or the page becomes active, the path is passed through a temporary item and written back
 * if that changed it.
 */
#include "CKeldraWizardOptionsPrpPg.h"

#include "CKeldraApp.h"
#include "CKeldraItemModel.h"
#include "CKeldraMediaItemPropertiesDlg.h"
#include "CKeldraTargetFormat.h"
#include "CKeldraTargetFormats.h"
#include "CKeldraWizardPrpSht.h"
#include "CVxException.h"
#include "KeldraWizardResources.h"
#include "VxFormatting.h"

namespace {

const char kBrowseTitle[] = "Create Media File";
const char kBrowseOkText[] = "OK";
const char kPathTooLong[] = "File name or extension is too long.";
const int kMaxPathLength = 260;

// The browse dialog's filter: one entry per target format, in the table's order.
CString TargetFormatFilter(CString& aviExtension)
{
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    CString filter;
    POSITION pos = formats->GetStartPosition();
    while (pos != nullptr)
    {
        CKeldraTargetFormat format;
        int number = -1;
        formats->GetNextFormat(pos, format, number);
        const CString extension = format.GetExtension(TRUE, TRUE);
        // The caller's string is filled only when the table holds the AVI format, and then serves
        // as the dialog's default extension.
        if (number == CKeldraTargetFormats::AviFormat)
            aviExtension = extension;
        AppendFileFilter(filter, format.GetName(), "*." + extension);
    }
    EndFileFilter(filter);
    return filter;
}

CString ExtensionOf(const CString& path)
{
    // A dot before the last backslash belongs to a folder. In "C:\a.b\clip" the dot is at 4 and
    // the backslash at 6, so the result is empty; "C:\a.b\clip.avi" gives "avi".
    const int dot = path.ReverseFind('.');
    if (dot < 0 || dot < path.ReverseFind('\\'))
        return CString();
    return path.Mid(dot + 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraWizardOptionsPrpPg, CPropertyPage)
    ON_EN_CHANGE(IDC_KELDRA_WIZARD_TARGET_FILE, OnPathChanged)
    ON_EN_KILLFOCUS(IDC_KELDRA_WIZARD_TARGET_FILE, OnPathLeft)
    ON_BN_CLICKED(IDC_KELDRA_WIZARD_TARGET_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_KELDRA_WIZARD_TARGET_SPEEDUP, OnSpeedup)
END_MESSAGE_MAP()

CKeldraWizardOptionsPrpPg::CKeldraWizardOptionsPrpPg(CKeldraWizardPrpSht& sheet)
    : CPropertyPage(IDD_KELDRA_WIZARD_TARGET), m_sheet(sheet)
{
    m_psp.dwFlags |= PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE | PSP_HASHELP;
    m_psp.pszHeaderTitle = "Target";
    m_psp.pszHeaderSubTitle = "What do you want to name the file, and where do you want to store it? Click \"Start "
                              "Capturing\" to continue.";
}

BOOL CKeldraWizardOptionsPrpPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_fileEdit.Initialize(IDC_KELDRA_WIZARD_TARGET_FILE, this);
    m_fileEdit.SetDialogTitle(kBrowseTitle);
    m_fileEdit.SetOkButtonText(kBrowseOkText);
    m_fileEdit.SetOpenDialog(FALSE);
    CString aviExtension;
    m_fileEdit.SetFileFilter(TargetFormatFilter(aviExtension));
    m_fileEdit.SetDefaultExtension(aviExtension);
    m_fileEdit.SetInitialFileName("");
    // A path given to SetPath before the window existed is shown now. Setting the text raises a
    // change notification, which the flag makes OnPathChanged ignore.
    m_inPathChange = true;
    m_fileEdit.SetWindowText(m_path);
    m_inPathChange = false;
    UpdateButtons();
    return TRUE;
}

BOOL CKeldraWizardOptionsPrpPg::OnSetActive()
{
    m_sheet.SetPageButtons(TRUE, FALSE, TRUE, TRUE);
    CommitPath();
    return CPropertyPage::OnSetActive();
}

void CKeldraWizardOptionsPrpPg::SetPath(const CString& path)
{
    m_path = path;
    if (!m_hWnd)
        return;
    m_inPathChange = true;
    m_fileEdit.SetWindowText(m_path);
    m_inPathChange = false;
    m_fileEdit.SetInitialFileName("");
    UpdateButtons();
}

RefPtr<CKeldraItemModel> CKeldraWizardOptionsPrpPg::MakeTemporaryItem() const
{
    RefPtr<CKeldraItemModel> item(new CKeldraItemModel(*KeldraGetApp()));
    // In "C:\clips\a.avi" the last backslash is at 8, giving the folder "C:\clips" and the name
    // "a.avi". Without a backslash the position is -1, so the folder is empty and Mid(0) takes the
    // whole text as the name.
    const int separator = m_path.ReverseFind('\\');
    item->SetFolder(separator < 0 ? CString() : m_path.Left(separator));
    item->SetFileName(m_path.Mid(separator + 1));
    return item;
}

void CKeldraWizardOptionsPrpPg::CommitPath()
{
    if (m_path.IsEmpty())
        return;
    try
    {
        const CString fixed = MakeTemporaryItem()->GetFullPath();
        // An unchanged path is not written back, which leaves the edit box and its caret as they
        // are.
        if (fixed != m_path)
            SetPath(fixed);
    }
    catch (const CVxException&)
    {
        // An invalid name stays for the start to refuse.
    }
}

void CKeldraWizardOptionsPrpPg::OnPathChanged()
{
    if (m_inPathChange)
        return;
    m_inPathChange = true;
    CString text;
    m_fileEdit.GetWindowText(text);
    // The longest text accepted has 259 characters. A longer one is refused and the box returns to
    // the last accepted path, with the flag still up so that this write is not handled as another
    // change.
    if (text.GetLength() < kMaxPathLength)
    {
        m_path = text;
    }
    else
    {
        AfxMessageBox(kPathTooLong, MB_OK | MB_ICONERROR);
        m_fileEdit.SetWindowText(m_path);
    }
    m_fileEdit.SetInitialFileName("");
    m_inPathChange = false;
    UpdateButtons();
}

void CKeldraWizardOptionsPrpPg::OnPathLeft()
{
    CommitPath();
}

void CKeldraWizardOptionsPrpPg::UpdateButtons()
{
    BOOL play = !m_path.IsEmpty();
    BOOL speedup = FALSE;
    if (play)
    {
        RefPtr<CKeldraTargetFormats> formats;
        CKeldraTargetFormats::GetInstance(formats);
        const int format = formats->FindByExtension(ExtensionOf(m_path));
        // A negative number means that no format uses the extension. Such a path gets the AVI
        // extension when it is committed, so Speedup is offered for it already.
        speedup = format == CKeldraTargetFormats::AviFormat || format < 0;
    }
    GetDlgItem(IDC_KELDRA_WIZARD_TARGET_PLAY)->EnableWindow(play);
    GetDlgItem(IDC_KELDRA_WIZARD_TARGET_SPEEDUP)->EnableWindow(speedup);
}

void CKeldraWizardOptionsPrpPg::OnPlay()
{
    m_sheet.RunShowingText([this] { MakeTemporaryItem()->Play(this); });
}

void CKeldraWizardOptionsPrpPg::OnSpeedup()
{
    m_sheet.RunShowingText([this] {
        // The item is declared before the dialog and therefore outlives it; the dialog only
        // receives a plain pointer, which is taken back after the modal run.
        RefPtr<CKeldraItemModel> item = MakeTemporaryItem();
        CKeldraMediaItemPropertiesDlg speedup;
        speedup.SetModel(item.Get());
        speedup.DoModal();
        speedup.SetModel(nullptr);
    });
}
