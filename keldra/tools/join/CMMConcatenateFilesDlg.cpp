#include "CMMConcatenateFilesDlg.h"

#include <commctrl.h>

#include <algorithm>

#include <vector>

#include "CDataExchange.h"
#include "CMMAudioCompressorsOptionsProxy.h"
#include "CMMMediaTarget.h"
#include "CMMPlayerDlg.h"
#include "CMMVideoCompressorsOptionsProxy.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"
#include "CWaitCursor.h"
#include "JoinButtonStates.h"
#include "JoinCommand.h"
#include "JoinErrorTexts.h"
#include "KeldraJoinResources.h"
#include "KeldraOptionCombo.h"

namespace {

enum DialogText
{
    kAddFilterText = 0,
    kAddTitleText = 1,
    kAddOkText = 2,
    kTargetTitleText = 3,
    kTargetOkText = 4,
    kTargetFilterText = 5,
    kAviExtensionText = 6,
    kAsfExtensionText = 7,
    kUnstableCompressorText = 8,
};

const CVxStringDepository& DialogTexts()
{
    static const CVxStringDepository texts{
        {kAddFilterText, "All Supported Formats (*.avi;*.asf;*.wav)|*.avi;*.asf;*.wav|AVI (*.avi)|*.avi|ASF (Custom "
                         "Codecs - Kova Mux) (*.asf)|*.asf|WAV Files (*.wav)|*.wav||"},
        {kAddTitleText, "Add Source Files"},
        {kAddOkText, "Add"},
        {kTargetTitleText, "Target File"},
        {kTargetOkText, "OK"},
        {kTargetFilterText, "AVI Files (*.avi)|*.avi|ASF (Custom Codecs - Kova Mux) (*.asf)|*.asf||"},
        {kAviExtensionText, "avi"},
        {kAsfExtensionText, "asf"},
        {kUnstableCompressorText,
         "In our tests, the compressor you have selected has caused unexpected behavior on some computers.\nCapturing "
         "and Previewing might fail if you select this compressor.\n\nAre you sure you want to use it?"}};
    return texts;
}

CString DialogText(DialogText id)
{
    return DialogTexts().GetString(id);
}

const DWORD kJoinPlayerFeatures = 0x30F3C7;
const INT_PTR kPlayerOpenFailed = 101;
const INT_PTR kPlayerPlayFailed = 102;
// Edits whose style carries this bit (the multi-line style) keep Insert for themselves.
const LONG kKeepsInsertStyle = 0x0004;

// The extension of a path (after the last dot of its file name), or -1 for its start when none.
int ExtensionStart(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return dot > slash ? dot + 1 : -1;
}

CString Extension(const CString& path)
{
    const int start = ExtensionStart(path);
    return start < 0 ? CString() : path.Mid(start);
}

void ShowError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

} // namespace

BEGIN_MESSAGE_MAP(CMMConcatenateFilesDlg, CDialog)
    ON_BN_CLICKED(IDC_MM_JOIN_JOIN, OnJoin)
    ON_BN_CLICKED(IDC_MM_JOIN_PLAY_DESTINATION, OnPlayDestination)
    ON_CBN_SELCHANGE(IDC_MM_JOIN_VIDEO_COMPRESSOR, OnVideoCompressorChanged)
    ON_CBN_SELCHANGE(IDC_MM_JOIN_AUDIO_COMPRESSOR, OnAudioCompressorChanged)
    ON_BN_CLICKED(IDC_MM_JOIN_VIDEO_PROPERTIES, OnVideoProperties)
    ON_BN_CLICKED(IDC_MM_JOIN_AUDIO_PROPERTIES, OnAudioProperties)
    ON_BN_CLICKED(IDC_MM_JOIN_FORMAT_PROPERTIES, OnFormatProperties)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MM_JOIN_FILES, OnFilesItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_MM_JOIN_FILES, OnFilesDoubleClick)
    ON_BN_CLICKED(IDC_MM_JOIN_ADD, OnAdd)
    ON_COMMAND(ID_MM_JOIN_ADD_COMMAND, OnAdd)
    ON_BN_CLICKED(IDC_MM_JOIN_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MM_JOIN_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_MM_JOIN_REMOVE, OnRemove)
    ON_COMMAND(ID_MM_JOIN_REMOVE_COMMAND, OnRemove)
    ON_BN_CLICKED(IDC_MM_JOIN_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_MM_JOIN_PLAY_SOURCE, OnPlaySource)
    ON_COMMAND(ID_MM_JOIN_PLAY_COMMAND, OnPlaySource)
    ON_BN_CLICKED(IDC_MM_JOIN_WARNING, OnWarningClicked)
END_MESSAGE_MAP()

CMMConcatenateFilesDlg::CMMConcatenateFilesDlg(CWnd* pParent) : CDialog(IDD_MM_CONCATENATE_FILES, pParent)
{
}

CMMConcatenateFilesDlg::~CMMConcatenateFilesDlg()
{
    if (m_pTarget)
    {
        m_pTarget->Release();
    }
}

CString CMMConcatenateFilesDlg::NormalizeDestination(const CString& path)
{
    // No destination stays none: an extension alone would name a file ".avi" in whatever folder
    // is current, and the join would write there instead of refusing.
    if (path.IsEmpty())
    {
        return path;
    }
    const CString extension = Extension(path);
    if (extension.CompareNoCase(DialogText(kAviExtensionText)) == 0 ||
        extension.CompareNoCase(DialogText(kAsfExtensionText)) == 0)
    {
        return path;
    }
    const int start = ExtensionStart(path);
    const CString stem = start < 0 ? path + "." : path.Left(start);
    return stem + DialogText(kAviExtensionText);
}

void CMMConcatenateFilesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_MM_JOIN_FILES, m_files);
}

BOOL CMMConcatenateFilesDlg::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Any failure while the dialog sets itself up (a toolkit object that cannot be created, a
    // list that cannot be read) ends it with text 0; nothing leaves the dialog procedure.
    try
    {
        SetUp();
    }
    catch (...)
    {
        ShowError(JoinErrorTexts().GetString(kJoinLibraryFailedText));
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CMMConcatenateFilesDlg::SetUp()
{
    m_pTarget = new CMMMediaTarget();
    m_pTarget->AddRef();
    m_pTarget->SelectAudioCompressor(m_pOptions->audioCompressorName);
    m_pTarget->SelectVideoCompressor(m_pOptions->videoCompressorName);

    m_files.SetExtendedStyle(m_files.GetExtendedStyle() | LVS_EX_INFOTIP);
    m_files.InsertColumn(0, "", LVCFMT_LEFT, 0);
    for (int id : {IDC_MM_JOIN_MOVE_UP, IDC_MM_JOIN_MOVE_DOWN, IDC_MM_JOIN_REMOVE, IDC_MM_JOIN_REMOVE_ALL,
                   IDC_MM_JOIN_PLAY_SOURCE})
    {
        EnableItem(id, false);
    }

    m_destination.Initialize(IDC_MM_JOIN_DESTINATION, this);
    m_destination.SetOpenDialog(FALSE);
    m_destination.SetDialogTitle(DialogText(kTargetTitleText));
    m_destination.SetOkButtonText(DialogText(kTargetOkText));
    m_destination.SetFileFilter(DialogText(kTargetFilterText));
    m_destination.SetDefaultExtension(DialogText(kAviExtensionText));
    m_destination.SetWindowText(NormalizeDestination(m_pOptions->destinationFile));

    FillCompressorCombo({IDC_MM_JOIN_VIDEO_COMPRESSOR, IDC_MM_JOIN_VIDEO_PROPERTIES, kJoinVideoCompressorFailedText,
                         &JoinFilesOptions::videoCompressorName, &CMMMediaTarget::HasVideoCompressorPage},
                        *m_pTarget->GetVideoCompressorsProxy());
    FillCompressorCombo({IDC_MM_JOIN_AUDIO_COMPRESSOR, IDC_MM_JOIN_AUDIO_PROPERTIES, kJoinAudioCompressorFailedText,
                         &JoinFilesOptions::audioCompressorName, &CMMMediaTarget::HasAudioCompressorPage},
                        *m_pTarget->GetAudioCompressorsProxy());
    EnableItem(IDC_MM_JOIN_FORMAT_PROPERTIES, m_pTarget->HasFormatPage() != FALSE);

    for (int i = 0; i < m_pOptions->sourceFiles.GetSize(); ++i)
    {
        AppendFile(m_pOptions->sourceFiles[i]);
    }
    m_files.SetColumnWidth(0, LVSCW_AUTOSIZE);
    CheckDlgButton(IDC_MM_JOIN_WARNING, m_pOptions->warning ? BST_CHECKED : BST_UNCHECKED);
    UpdateButtons();
}

void CMMConcatenateFilesDlg::FillCompressorCombo(const CompressorControls& controls, CMMCompressorsOptionsProxy& proxy)
{
    const HWND combo = ::GetDlgItem(m_hWnd, controls.combo);
    FillOptionCombo(combo, proxy);
    SelectOptionComboItem(combo, proxy);
    EnableItem(controls.properties, (m_pTarget->*controls.hasPage)() != FALSE);
}

void CMMConcatenateFilesDlg::EnableItem(int id, bool enable)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CMMConcatenateFilesDlg::AppendFile(const CString& path)
{
    m_files.InsertItem(m_files.GetItemCount(), path);
}

int CMMConcatenateFilesDlg::SelectedIndex() const
{
    return ListView_GetNextItem(m_files.m_hWnd, -1, LVNI_SELECTED);
}

int CMMConcatenateFilesDlg::SelectedCount() const
{
    return static_cast<int>(ListView_GetSelectedCount(m_files.m_hWnd));
}

void CMMConcatenateFilesDlg::UpdateButtons()
{
    const JoinButtonStates states = ComputeJoinButtonStates(m_files.GetItemCount(), SelectedCount(), SelectedIndex());
    EnableItem(IDC_MM_JOIN_MOVE_UP, states.moveUp);
    EnableItem(IDC_MM_JOIN_MOVE_DOWN, states.moveDown);
    EnableItem(IDC_MM_JOIN_REMOVE, states.remove);
    EnableItem(IDC_MM_JOIN_REMOVE_ALL, states.removeAll);
    EnableItem(IDC_MM_JOIN_PLAY_SOURCE, states.play);
    EnableItem(IDC_MM_JOIN_JOIN, states.join);
}

BOOL CMMConcatenateFilesDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        const bool keepsInsert = (::GetWindowLongA(pMsg->hwnd, GWL_STYLE) & kKeepsInsertStyle) != 0;
        if (pMsg->wParam == VK_INSERT && !keepsInsert)
        {
            PostMessage(WM_COMMAND, ID_MM_JOIN_ADD_COMMAND);
        }
        else if (::GetFocus() == m_files.m_hWnd && pMsg->wParam == VK_DELETE)
        {
            PostMessage(WM_COMMAND, ID_MM_JOIN_REMOVE_COMMAND);
        }
        else if (::GetFocus() == m_files.m_hWnd && pMsg->wParam == VK_RETURN)
        {
            PostMessage(WM_COMMAND, ID_MM_JOIN_PLAY_COMMAND);
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CMMConcatenateFilesDlg::OnJoin()
{
    CString destination;
    m_destination.GetWindowText(destination);
    CStringArray entries;
    for (int i = 0; i < m_files.GetItemCount(); ++i)
    {
        entries.Add(m_files.GetItemText(i, 0));
    }
    const CString text = RunJoinCommand(m_pTarget, destination, entries);
    // A join aborted because the dialog was closed meanwhile (the program ends) is told to nobody.
    if (!text.IsEmpty() && ContinueModal())
    {
        ShowError(text);
    }
}

void CMMConcatenateFilesDlg::OnPlayDestination()
{
    CString destination;
    m_destination.GetWindowText(destination);
    PlayFile(destination);
}

void CMMConcatenateFilesDlg::OnPlaySource()
{
    if (SelectedCount() != 1)
    {
        return;
    }
    const CString path = m_files.GetItemText(SelectedIndex(), 0);
    if (!path.IsEmpty())
    {
        PlayFile(path);
    }
}

void CMMConcatenateFilesDlg::PlayFile(const CString& path)
{
    try
    {
        if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        {
            throw CVxItemNotFoundException(JoinErrorTexts().GetString(kJoinFileNotFoundText));
        }
        CWaitCursor wait;
        CMMPlayerDlg player(this, kJoinPlayerFeatures, m_pOptions ? m_pOptions->icon : nullptr);
        player.SetFileName(path, TRUE);
        const INT_PTR result = player.DoModal();
        if (result == kPlayerOpenFailed || result == kPlayerPlayFailed)
        {
            throw CVxException(JoinErrorTexts().GetString(kJoinCannotPlayText));
        }
    }
    catch (const CVxException& e)
    {
        const CString text = e.GetText();
        ShowError(text.IsEmpty() ? JoinErrorTexts().GetString(kJoinCannotPlayText) : text);
    }
}

void CMMConcatenateFilesDlg::OnVideoCompressorChanged()
{
    OnCompressorChanged({IDC_MM_JOIN_VIDEO_COMPRESSOR, IDC_MM_JOIN_VIDEO_PROPERTIES, kJoinVideoCompressorFailedText,
                         &JoinFilesOptions::videoCompressorName, &CMMMediaTarget::HasVideoCompressorPage},
                        *m_pTarget->GetVideoCompressorsProxy());
}

void CMMConcatenateFilesDlg::OnAudioCompressorChanged()
{
    OnCompressorChanged({IDC_MM_JOIN_AUDIO_COMPRESSOR, IDC_MM_JOIN_AUDIO_PROPERTIES, kJoinAudioCompressorFailedText,
                         &JoinFilesOptions::audioCompressorName, &CMMMediaTarget::HasAudioCompressorPage},
                        *m_pTarget->GetAudioCompressorsProxy());
}

void CMMConcatenateFilesDlg::OnCompressorChanged(const CompressorControls& controls, CMMCompressorsOptionsProxy& proxy)
{
    try
    {
        ChangeCompressor(controls, proxy);
    }
    catch (const CVxException&)
    {
        ShowError(JoinErrorTexts().GetString(controls.failureText));
        m_pOptions->audioCompressorName.Empty();
        m_pOptions->videoCompressorName.Empty();
        EndDialog(-1);
    }
}

void CMMConcatenateFilesDlg::ChangeCompressor(const CompressorControls& controls, CMMCompressorsOptionsProxy& proxy)
{
    CWaitCursor wait;
    const HWND combo = ::GetDlgItem(m_hWnd, controls.combo);
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item >= 0)
    {
        const int data = static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
        if (m_pOptions->warning && !proxy.IsAllowedAt(data) &&
            AfxMessageBox(DialogText(kUnstableCompressorText), MB_YESNO | MB_ICONWARNING) != IDYES)
        {
            SelectOptionComboItem(combo, proxy);
            return;
        }
        proxy.Select(data);
    }
    EnableItem(controls.properties, (m_pTarget->*controls.hasPage)() != FALSE);
}

void CMMConcatenateFilesDlg::OnVideoProperties()
{
    m_pTarget->ShowVideoCompressorPage(m_hWnd);
}

void CMMConcatenateFilesDlg::OnAudioProperties()
{
    m_pTarget->ShowAudioCompressorPage(m_hWnd);
}

void CMMConcatenateFilesDlg::OnFormatProperties()
{
    ApplyTargetFormat();
    m_pTarget->ShowFormatPage(m_hWnd);
}

void CMMConcatenateFilesDlg::ApplyTargetFormat()
{
    CString destination;
    m_destination.GetWindowText(destination);
    m_pTarget->SetTargetFormat(JoinTargetFormat(destination));
}

void CMMConcatenateFilesDlg::OnFilesItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    UpdateButtons();
}

void CMMConcatenateFilesDlg::OnFilesDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnPlaySource();
}

void CMMConcatenateFilesDlg::OnAdd()
{
    if (m_lastFolder.IsEmpty())
    {
        m_lastFolder = m_pOptions->addFilesFolder;
    }
    CStringArray paths;
    int filterIndex = 0;
    if (CVxFileUtility().BrowseForFiles(nullptr, paths, m_lastFolder, DialogText(kAddFilterText), nullptr, filterIndex,
                                        TRUE, 0, DialogText(kAddTitleText), DialogText(kAddOkText)))
    {
        for (int i = 0; i < paths.GetSize(); ++i)
        {
            AppendFile(paths[i]);
        }
        m_files.SetColumnWidth(0, LVSCW_AUTOSIZE);
    }
    UpdateButtons();
}

void CMMConcatenateFilesDlg::OnMoveUp()
{
    MoveSelected(-1);
}

void CMMConcatenateFilesDlg::OnMoveDown()
{
    MoveSelected(1);
}

void CMMConcatenateFilesDlg::MoveSelected(int step)
{
    const int index = SelectedIndex();
    const int target = index + step;
    if (SelectedCount() != 1 || target < 0 || target >= m_files.GetItemCount())
    {
        return;
    }
    const CString text = m_files.GetItemText(index, 0);
    if (text.IsEmpty())
    {
        return;
    }
    ListView_DeleteItem(m_files.m_hWnd, index);
    const int inserted = m_files.InsertItem(target, text);
    ListView_SetItemState(m_files.m_hWnd, inserted, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CMMConcatenateFilesDlg::OnRemove()
{
    std::vector<int> selected;
    for (int i = ListView_GetNextItem(m_files.m_hWnd, -1, LVNI_SELECTED); i >= 0;
         i = ListView_GetNextItem(m_files.m_hWnd, i, LVNI_SELECTED))
    {
        selected.push_back(i);
    }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    {
        ListView_DeleteItem(m_files.m_hWnd, *it);
    }
    UpdateButtons();
}

void CMMConcatenateFilesDlg::OnRemoveAll()
{
    if (m_files.GetItemCount() > 0)
    {
        m_files.DeleteAllItems();
    }
    UpdateButtons();
}

void CMMConcatenateFilesDlg::OnWarningClicked()
{
    m_pOptions->warning = IsDlgButtonChecked(IDC_MM_JOIN_WARNING) == BST_CHECKED ? 1 : 0;
}

void CMMConcatenateFilesDlg::WriteBack()
{
    if (!m_pOptions)
    {
        return;
    }
    m_destination.GetWindowText(m_pOptions->destinationFile);
    m_pOptions->addFilesFolder = m_lastFolder;
    if (m_pTarget)
    {
        m_pOptions->audioCompressorName = m_pTarget->GetSelectedAudioCompressor();
        m_pOptions->videoCompressorName = m_pTarget->GetSelectedVideoCompressor();
    }
}

void CMMConcatenateFilesDlg::OnOK()
{
    WriteBack();
    CDialog::OnOK();
}

void CMMConcatenateFilesDlg::OnCancel()
{
    WriteBack();
    CDialog::OnCancel();
}
