// The file-choosing members of CVxFileUtility: they need the windowing framework, so they live
// with the library's dialogs.
#include "CVxFileUtility.h"

#include <vector>

#include "CVxFileDialog.h"

namespace {

const DWORD kBrowseFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
// The multiple-selection buffer, in characters.
const DWORD kMultiSelectBuffer = 130048;

bool HasText(LPCTSTR text)
{
    return text && *text;
}

// A dialog set up as both members want it; folder and title must outlive it.
void Prepare(CVxFileDialog& dialog, const CString& folder, int filterIndex, LPCTSTR title, LPCTSTR okText)
{
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    if (HasText(title))
        dialog.m_ofn.lpstrTitle = title;
    if (HasText(okText))
        dialog.SetOkButtonText(okText);
}

DWORD FlagsFor(BOOL open, DWORD extraFlags)
{
    return kBrowseFlags | (open ? OFN_FILEMUSTEXIST : 0) | extraFlags;
}

} // namespace

BOOL CVxFileUtility::BrowseForFile(CWnd* pParent, CString& path, CString& folder, LPCTSTR filter,
                                   LPCTSTR defaultExtension, int& filterIndex, BOOL open, DWORD extraFlags,
                                   LPCTSTR title, LPCTSTR okText) const
{
    CVxFileDialog dialog(open, HasText(defaultExtension) ? defaultExtension : nullptr, nullptr,
                         FlagsFor(open, extraFlags), filter, pParent);
    Prepare(dialog, folder, filterIndex, title, okText);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    folder = GetPath(path);
    filterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
    return TRUE;
}

BOOL CVxFileUtility::BrowseForFiles(CWnd* pParent, CStringArray& paths, CString& folder, LPCTSTR filter,
                                    LPCTSTR defaultExtension, int& filterIndex, BOOL open, DWORD extraFlags,
                                    LPCTSTR title, LPCTSTR okText) const
{
    CVxFileDialog dialog(open, HasText(defaultExtension) ? defaultExtension : nullptr, nullptr,
                         FlagsFor(open, extraFlags) | OFN_ALLOWMULTISELECT, filter, pParent);
    std::vector<char> names(kMultiSelectBuffer, '\0');
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = kMultiSelectBuffer;
    Prepare(dialog, folder, filterIndex, title, okText);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    filterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
    paths.RemoveAll();
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.Add(dialog.GetNextPathName(pos));
    if (paths.GetSize() > 1)
        folder = names.data();
    else if (paths.GetSize() == 1)
        folder = GetPath(paths[0]);
    return TRUE;
}
