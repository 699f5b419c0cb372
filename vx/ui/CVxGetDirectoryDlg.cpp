#include "CVxGetDirectoryDlg.h"

#include <cstddef>

#include "CWinApp.h"
#include "VxUiResources.h"

namespace {

// Controls of the system's open dialog (the parent of the child template).
const int kFileNameEdit = 1152;
const int kFileNameLabel = 1090;
const int kFileTypeList = 1136;
const int kFileTypeLabel = 1089;
const int kShellView = 1120;
// Stands in for a file name: the dialog closes with OK only when a name is there.
const char kStandInName[] = "xx";
// Pixels between the "Selected Folder:" label and the folder.
const int kLabelGap = 3;

const DWORD kDirectoryFlags =
    OFN_EXPLORER | OFN_NOVALIDATE | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;

// The open-file structure as it was before the places bar: the dialog keeps its classic layout.
const DWORD kClassicStructSize = offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR);
#if !defined(_WIN64)
static_assert(kClassicStructSize == 76, "the classic 32-bit open-file structure");
#endif

// A window's rectangle in the client coordinates of another window.
CRect RectIn(HWND window, HWND frame)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Place(HWND window, HWND frame, const CRect& rectInFrame)
{
    CRect rect = rectInFrame;
    ::MapWindowPoints(frame, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    ::MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

} // namespace

CVxGetDirectoryDlg::CVxGetDirectoryDlg(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                       LPCSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

int CVxGetDirectoryDlg::GetDirectory(HWND owner, char* path, unsigned size, const char* filter, int* filterIndex,
                                     const char* title)
{
    if (!path)
        return 0;
    m_selectedFolder = path;
    m_ofn.lStructSize = kClassicStructSize;
    m_pParentWnd = owner ? CWnd::FromHandle(owner) : nullptr;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrFile[0] = '\0';
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrTitle = title;
    m_ofn.lpstrInitialDir = path;
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_VX_GET_DIRECTORY);
    m_ofn.Flags = kDirectoryFlags;
    m_ofn.lpstrFilter = filter;
    m_ofn.nFilterIndex = filterIndex ? static_cast<DWORD>(*filterIndex) : 0;
    m_hasFilter = filter != nullptr;

    if (DoModal() != IDOK)
        return 0;
    if (filterIndex)
        *filterIndex = static_cast<int>(m_ofn.nFilterIndex);
    if (static_cast<unsigned>(m_selectedFolder.GetLength()) >= size)
        return 0;
    lstrcpyA(path, m_selectedFolder);
    return 1;
}

BOOL CVxGetDirectoryDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    return TRUE;
}

void CVxGetDirectoryDlg::OnInitDone()
{
    CFileDialog::OnInitDone();
    HideControl(kFileNameEdit);
    HideControl(kFileNameLabel);
    SetControlText(IDOK, "OK");
    if (!m_hasFilter)
    {
        HideControl(kFileTypeList);
        HideControl(kFileTypeLabel);
        ArrangeWithoutFileTypes();
        return;
    }
    HWND parent = ::GetParent(m_hWnd);
    int okTop = RectIn(::GetDlgItem(parent, IDOK), parent).top;
    for (int id : {kFileTypeList, kFileTypeLabel})
    {
        HWND control = ::GetDlgItem(parent, id);
        CRect rect = RectIn(control, parent);
        rect.OffsetRect(0, okTop - rect.top);
        Place(control, parent, rect);
    }
}

void CVxGetDirectoryDlg::ArrangeWithoutFileTypes()
{
    HWND parent = ::GetParent(m_hWnd);
    HWND okButton = ::GetDlgItem(parent, IDOK);
    HWND cancelButton = ::GetDlgItem(parent, IDCANCEL);
    HWND view = ::GetDlgItem(parent, kShellView);
    HWND label = ::GetDlgItem(m_hWnd, IDC_VX_GET_DIRECTORY_LABEL);
    HWND edit = ::GetDlgItem(m_hWnd, IDC_VX_GET_DIRECTORY_EDIT);
    if (!okButton || !cancelButton || !view || !label || !edit)
        return;
    CRect ok = RectIn(okButton, parent);
    CRect cancel = RectIn(cancelButton, parent);
    int gap = cancel.top - ok.bottom;

    CRect viewRect = RectIn(view, parent);
    viewRect.bottom += ok.Height();
    Place(view, parent, viewRect);

    int lineTop = viewRect.bottom + gap;
    CRect labelRect = RectIn(label, parent);
    labelRect.SetRect(viewRect.left, lineTop, viewRect.left + labelRect.Width(), lineTop + ok.Height());
    Place(label, parent, labelRect);
    Place(edit, parent, CRect(labelRect.right + kLabelGap, lineTop, viewRect.right, lineTop + ok.Height()));

    // OK and Cancel side by side one gap below, centred in the width of the child template.
    CRect child = RectIn(m_hWnd, parent);
    int buttonsTop = labelRect.bottom + gap;
    int left = child.left + (child.Width() - (ok.Width() + gap + cancel.Width())) / 2;
    Place(okButton, parent, CRect(left, buttonsTop, left + ok.Width(), buttonsTop + ok.Height()));
    left += ok.Width() + gap;
    Place(cancelButton, parent, CRect(left, buttonsTop, left + cancel.Width(), buttonsTop + cancel.Height()));
}

void CVxGetDirectoryDlg::TakeShownFolder()
{
    m_selectedFolder = GetFolderPath();
    if (m_selectedFolder.IsEmpty())
        return;
    ::SetDlgItemTextA(m_hWnd, IDC_VX_GET_DIRECTORY_EDIT, m_selectedFolder);
    SetControlText(kFileNameEdit, kStandInName);
}

void CVxGetDirectoryDlg::OnFileNameChange()
{
    TakeShownFolder();
}

void CVxGetDirectoryDlg::OnFolderChange()
{
    TakeShownFolder();
}

BOOL CVxGetDirectoryDlg::OnFileNameOK()
{
    TakeShownFolder();
    return m_selectedFolder.IsEmpty();
}
