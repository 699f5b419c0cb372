#include "SECDirSelectDlg.h"

namespace {

// The open dialog's file-type list and its label.
const int kFileTypeList = 1136;
const int kFileTypeLabel = 1089;
// The file-name field: an edit in the classic layout, a combo box in the newer one.
const int kFileNameEdit = 1152;
const int kFileNameCombo = 1148;
// Stands in for a file name: the dialog closes with OK only when a name is there.
const char kStandInName[] = "xx";

} // namespace

SECDirSelectDlg::SECDirSelectDlg(UINT nStyle, LPCSTR lpszTitle, LPCSTR lpszInitialDir, CWnd* pParentWnd, DWORD dwFlags)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOVALIDATE | dwFlags, nullptr,
                  pParentWnd),
      m_style(nStyle), m_title(lpszTitle ? lpszTitle : ""), m_initialDir(lpszInitialDir ? lpszInitialDir : "")
{
}

INT_PTR SECDirSelectDlg::DoModal()
{
    m_chosen.Empty();
    if (m_style == styleBrowseForFolder)
    {
        if (!BrowseForFolder(m_chosen))
            return IDCANCEL;
    }
    else
    {
        m_ofn.lpstrTitle = m_title.IsEmpty() ? nullptr : m_title.GetString();
        m_ofn.lpstrInitialDir = m_initialDir.IsEmpty() ? nullptr : m_initialDir.GetString();
        if (CFileDialog::DoModal() != IDOK)
            return IDCANCEL;
    }
    // The system wrote the stand-in name into the result; the folder replaces it.
    lstrcpynA(m_ofn.lpstrFile, m_chosen, static_cast<int>(m_ofn.nMaxFile < MAX_PATH ? m_ofn.nMaxFile : MAX_PATH));
    return IDOK;
}

CString SECDirSelectDlg::TypedPath() const
{
    char typed[MAX_PATH] = "";
    if (::SendMessageA(::GetParent(m_hWnd), CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(typed)) <= 0 || !typed[0])
        return CString();
    // A full path stands alone; a name is one of the folder shown.
    bool full = typed[0] == '\\' || typed[0] == '/' || (typed[0] != '\0' && typed[1] == ':');
    if (full)
        return CString(typed);
    CString folder = GetFolderPath();
    if (folder.IsEmpty())
        return CString();
    return folder[folder.GetLength() - 1] == '\\' ? folder + typed : folder + "\\" + typed;
}

BOOL SECDirSelectDlg::BrowseForFolder(CString&)
{
    return FALSE;
}

void SECDirSelectDlg::TakeShownFolder()
{
    m_chosen = GetFolderPath();
    if (m_chosen.IsEmpty())
        return;
    SetControlText(kFileNameEdit, kStandInName);
    SetControlText(kFileNameCombo, kStandInName);
}

void SECDirSelectDlg::OnInitDone()
{
    HideControl(kFileTypeList);
    HideControl(kFileTypeLabel);
    TakeShownFolder();
    CFileDialog::OnInitDone();
}

void SECDirSelectDlg::OnFolderChange()
{
    TakeShownFolder();
    CFileDialog::OnFolderChange();
}

BOOL SECDirSelectDlg::OnFileNameOK()
{
    // A folder typed as the name is the answer; else (the stand-in name) the folder shown.
    CString typed = TypedPath();
    DWORD attributes = typed.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(typed);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_chosen = typed;
    else
        TakeShownFolder();
    return m_chosen.IsEmpty();
}
