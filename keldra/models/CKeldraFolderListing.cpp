#include "CKeldraFolderListing.h"

#include <windows.h>

#include <cstring>

#include "CFileFind.h"
#include "CVxFileUtility.h"

namespace {

const size_t kEntriesPerPause = 1000;

} // namespace

CKeldraFolderListing::CKeldraFolderListing(const CString& folder, const std::function<void()>& pause)
{
    CFileFind finder;
    BOOL more = finder.FindFile(CVxFileUtility().CombinePath(folder, "*"));
    for (size_t entry = 1; more; ++entry)
    {
        if (pause && entry % kEntriesPerPause == 0)
        {
            pause();
        }
        more = finder.FindNextFile();
        CTime modified;
        if (!finder.IsDots() && finder.GetLastWriteTime(modified))
        {
            m_entries.emplace(Key(finder.GetFileName()), modified);
        }
    }
}

BOOL CKeldraFolderListing::Find(const CString& name, CTime& modified) const
{
    const auto entry = m_entries.find(Key(name));
    if (entry == m_entries.end())
    {
        return FALSE;
    }
    modified = entry->second;
    return TRUE;
}

std::string CKeldraFolderListing::Key(const CString& name)
{
    const char* text = name;
    std::string key(text, std::strlen(text));
    // The system drops a name's trailing dots and spaces before it looks for the file.
    key.erase(key.find_last_not_of(". ") + 1);
    if (!key.empty())
    {
        // The system's own case mapping of the code page, as the file system folds names.
        ::CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
    }
    return key;
}
