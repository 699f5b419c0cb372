/*
 * Runs the system's open or save dialog and turns its notifications into virtual calls on the
 * object. The system creates a child dialog for the hook, and HookProc attaches the object to that
 * child; m_hWnd is therefore the child, and requests about the real dialog go to its parent. While
 * the dialog runs, the path queries ask that parent; afterwards they read the buffer in m_ofn.
 * DoModal lets go of the child and then throws again whatever a handler threw.
 */
#include "CFileDialog.h"

#include "CWinApp.h"
#include "KfwCallbacks.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd, DWORD dwSize)
    : m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    m_fileName[0] = '\0';
    m_fileTitle[0] = '\0';
    if (lpszFileName)
        lstrcpynA(m_fileName, lpszFileName, MAX_PATH);
    // m_ofn points into the object's own buffers and strings, so a plain copy of the object would
    // still refer to the original's storage.
    m_ofn = {};
    // The system takes lStructSize as the version of the structure, so a smaller size asks for the
    // behavior of an older one.
    m_ofn.lStructSize = dwSize ? dwSize : sizeof m_ofn;
    m_ofn.lpstrFile = m_fileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_fileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLEHOOK;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszDefExt)
    {
        // A copy is kept because m_ofn stores just a pointer, and the caller's string may be gone
        // by the time DoModal runs.
        m_defExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_defExt;
    }
    if (lpszFilter)
    {
        // The system wants the pairs separated and ended by NUL characters.
        m_filter = lpszFilter;
        for (char& ch : m_filter)
            if (ch == '|')
                ch = '\0';
        // Together with the terminator of c_str this gives the double NUL that ends the list, even
        // if the caller left out the last '|': "Text|*.txt" becomes "Text\0*.txt\0\0".
        m_filter.push_back('\0');
        m_ofn.lpstrFilter = m_filter.c_str();
    }
}

// Needed just for WM_INITDIALOG, whose lParam is the OPENFILENAME with the object in lCustData.
// Once the child is subclassed, messages reach the object directly, and 0 leaves the rest to the
// system.
UINT_PTR CALLBACK CFileDialog::HookProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    try
    {
        CFileDialog* dialog = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
        if (!dialog->SubclassWindow(hDlg))
            return 0;
        return dialog->OnInitDialog();
    }
    catch (...)
    {
        // An exception must not unwind through the system's frames, so it is stored here and
        // thrown again by DoModal.
        kfw::StoreCallbackException();
        return 0;
    }
}

void CFileDialog::EndRunningDialog(void* context)
{
    CFileDialog* dialog = static_cast<CFileDialog*>(context);
    // The child cannot end the run; its parent is the dialog that the system's modal loop waits
    // for.
    if (dialog->m_hWnd)
        ::EndDialog(::GetParent(dialog->m_hWnd), IDCANCEL);
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    // m_ofn is public and may have been changed since construction, so what the hook depends on is
    // set again before each run.
    m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
    m_ofn.lpfnHook = HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    BOOL chosen = FALSE;
    {
        // The scope covers just the system's call; it has ended before a stored exception is
        // thrown again.
        kfw::ModalScope scope(&EndRunningDialog, this);
        chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    }
    if (m_hWnd)
        Detach();
    kfw::RethrowPendingException();
    // IDCANCEL also covers a dialog that failed to open; CommDlgExtendedError tells the two apart.
    return chosen ? IDOK : IDCANCEL;
}

BOOL CFileDialog::OnInitDialog()
{
    return TRUE;
}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    LRESULT result = 0;
    switch (header->code)
    {
    case CDN_INITDONE:
        OnInitDone();
        break;
    case CDN_SELCHANGE:
        OnFileNameChange();
        break;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        break;
    case CDN_TYPECHANGE:
        OnTypeChange();
        break;
    case CDN_FILEOK:
        // A nonzero answer makes the system keep the dialog open, so OnFileNameOK can refuse the
        // chosen name.
        result = OnFileNameOK();
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // Answer as DefDlgProc would for a dialog procedure: the value itself, also left where a
    // dialog procedure leaves it.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    *pResult = result;
    return TRUE;
}

void CFileDialog::OnInitDone()
{
}

void CFileDialog::OnFileNameChange()
{
}

void CFileDialog::OnFolderChange()
{
}

void CFileDialog::OnTypeChange()
{
}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

namespace {

CString AskParent(HWND hookWnd, UINT message)
{
    HWND dialog = ::GetParent(hookWnd);
    char buffer[MAX_PATH * 2] = "";
    if (::SendMessageA(dialog, message, sizeof buffer, reinterpret_cast<LPARAM>(buffer)) < 0)
        return CString();
    return CString(buffer);
}

} // namespace

CString CFileDialog::GetPathName() const
{
    if (m_hWnd)
        return AskParent(m_hWnd, CDM_GETFILEPATH);
    // After a multiple selection the buffer starts with the folder, so this returns the folder;
    // GetNextPathName gives the files.
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // Without a backslash ReverseFind gives -1, and Mid(0) returns the whole text. For
    // "C:\a\b.txt" it gives 4, and Mid(5) is "b.txt".
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // The last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const
{
    return m_hWnd ? AskParent(m_hWnd, CDM_GETFOLDERPATH) : CString();
}

// The position is a pointer into the m_ofn buffer, so it is good only while that buffer is
// unchanged. An empty buffer gives null.
POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile && m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    // One path: "path\0\0". Several: "folder\0name\0name\0\0".
    const char* buffer = m_ofn.lpstrFile;
    const char* current = reinterpret_cast<const char*>(pos);
    const char* afterFirst = buffer + lstrlenA(buffer) + 1;
    // With "C:\d\0a.txt\0b.txt\0\0", the first call skips the folder, returns "C:\d\a.txt" and
    // leaves pos at "b.txt". The second returns "C:\d\b.txt" and sets pos to null. pos must not be
    // null on entry.
    if (current == buffer)
    {
        if (*afterFirst == '\0')
        {
            pos = nullptr;
            return CString(buffer);
        }
        current = afterFirst;
    }
    CString folder(buffer);
    // A root folder such as "C:\" already ends in a backslash, so a second one is not added.
    CString path =
        folder.IsEmpty() || folder[folder.GetLength() - 1] == '\\' ? folder + current : folder + "\\" + current;
    const char* next = current + lstrlenA(current) + 1;
    pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return path;
}

void CFileDialog::SetControlText(int nID, LPCSTR lpsz)
{
    ::SendMessageA(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID)
{
    ::SendMessageA(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(nID), 0);
}
