#include "CKeldraFolderListing.h"

#include <windows.h>

#include <cstring>

#include "CFileFind.h"
#include "CVxFileUtility.h"

CKeldraFolderListing::CKeldraFolderListing(const CString& folder)
{
    CFileFind finder;
    BOOL more = finder.FindFile(CVxFileUtility().CombinePath(folder, "*"));
    while (more)
    {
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
