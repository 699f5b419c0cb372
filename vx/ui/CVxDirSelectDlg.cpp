#include "CVxDirSelectDlg.h"

#include <shlobj.h>

#include <vector>

#include "KfwCallbacks.h"

namespace {

struct BrowserRun
{
    LPCITEMIDLIST start;
    HWND browser;
};

// Selects the start folder once the browser is up, and remembers the browser's window.
int CALLBACK SelectStartFolder(HWND hWnd, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED)
    {
        BrowserRun* run = reinterpret_cast<BrowserRun*>(data);
        run->browser = hWnd;
        ::SendMessageA(hWnd, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(run->start));
    }
    return 0;
}

// An exception kept by one of our windows while the browser runs ends the browser.
void EndBrowser(void* context)
{
    HWND browser = static_cast<BrowserRun*>(context)->browser;
    if (browser)
        ::EndDialog(browser, IDCANCEL);
}

// Releases a shell interface and frees item lists with the shell's allocator on every path.
struct ShellResources
{
    IMalloc* allocator = nullptr;
    IShellFolder* desktop = nullptr;
    LPITEMIDLIST start = nullptr;
    LPITEMIDLIST chosen = nullptr;
    ~ShellResources()
    {
        if (allocator)
        {
            if (start)
                allocator->Free(start);
            if (chosen)
                allocator->Free(chosen);
            allocator->Release();
        }
        if (desktop)
            desktop->Release();
    }
};

} // namespace

BOOL CVxDirSelectDlg::BrowseForFolder(CString& path)
{
    CString startFolder = GetInitialDir();
    if (startFolder.IsEmpty())
    {
        char current[MAX_PATH] = "";
        ::GetCurrentDirectoryA(MAX_PATH, current);
        startFolder = current;
    }

    ShellResources shell;
    if (FAILED(::SHGetMalloc(&shell.allocator)) || FAILED(::SHGetDesktopFolder(&shell.desktop)))
        return FALSE;
    int length = ::MultiByteToWideChar(CP_ACP, 0, startFolder, -1, nullptr, 0);
    if (length <= 0)
        return FALSE;
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    ::MultiByteToWideChar(CP_ACP, 0, startFolder, -1, wide.data(), length);
    if (FAILED(shell.desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &shell.start, nullptr)))
        return FALSE;

    char displayName[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = GetTitle();
    info.ulFlags = BIF_VALIDATE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    info.lpfn = SelectStartFolder;
    BrowserRun run = {shell.start, nullptr};
    info.lParam = reinterpret_cast<LPARAM>(&run);
    {
        kfw::ModalScope scope(&EndBrowser, &run);
        shell.chosen = ::SHBrowseForFolderA(&info);
    }
    kfw::RethrowPendingException();
    char chosenPath[MAX_PATH] = "";
    if (!shell.chosen || !::SHGetPathFromIDListA(shell.chosen, chosenPath))
        return FALSE;
    path = chosenPath;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += "\\";
    return TRUE;
}
