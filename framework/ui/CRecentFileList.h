// The most-recently-used file list: the newest first, kept in a profile section as numbered
// entries, shown in a menu from a placeholder command onwards with short display names.
#pragma once

#include <vector>

#include "CString.h"

class CCmdUI;

class CRecentFileList
{
public:
    // nStart is the command of the first entry (and the placeholder item of the menu);
    // lpszEntryFormat holds one %d, numbered from 1.
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    const CString& operator[](int nIndex) const { return m_names[static_cast<size_t>(nIndex)]; }

    // Puts the path on top; an equal path (without regard to case) moves up, the oldest falls off.
    void Add(LPCSTR lpszPathName);
    void Remove(int nIndex);
    // The name shown in the menu: the path shortened to the display length, keeping the file name.
    CString GetDisplayName(int nIndex) const;

    void ReadList();
    void WriteList() const;

    // Replaces the menu items from the placeholder on with the entries ("&1 name" ...); an empty
    // list keeps the placeholder, disabled. Called from the placeholder's command update.
    void UpdateMenu(CCmdUI* pCmdUI) const;

private:
    UINT m_start;
    CString m_section;
    CString m_entryFormat;
    int m_size;
    int m_maxDisplayLength;
    std::vector<CString> m_names;
    // The placeholder item's text from the menu resource, shown again when the list empties.
    mutable CString m_placeholder;

    CString EntryName(int nIndex) const;
};
