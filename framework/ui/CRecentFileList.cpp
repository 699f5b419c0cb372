#include "CRecentFileList.h"

#include "CCmdUI.h"
#include "CWinApp.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_start(nStart), m_section(lpszSection), m_entryFormat(lpszEntryFormat), m_size(nSize > 0 ? nSize : 1),
      m_maxDisplayLength(nMaxDispLen)
{
}

CString CRecentFileList::EntryName(int nIndex) const
{
    CString entry;
    entry.Format(m_entryFormat, nIndex + 1);
    return entry;
}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return;
    for (size_t i = 0; i < m_names.size(); ++i)
    {
        if (m_names[i].CompareNoCase(lpszPathName) == 0)
        {
            m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    m_names.insert(m_names.begin(), CString(lpszPathName));
    if (static_cast<int>(m_names.size()) > m_size)
        m_names.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_names.erase(m_names.begin() + nIndex);
}

CString CRecentFileList::GetDisplayName(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const CString& path = m_names[static_cast<size_t>(nIndex)];
    if (path.GetLength() <= m_maxDisplayLength)
        return path;
    // Keep the file name whole and as much of the start of the folder as fits: "C:\Vid...\name".
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    const int ellipsis = 3;
    int room = m_maxDisplayLength - name.GetLength() - ellipsis - 1;
    if (room <= 0)
        return name;
    return path.Left(room) + "...\\" + name;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    m_names.clear();
    for (int i = 0; i < m_size; ++i)
    {
        CString name = app->GetProfileString(m_section, EntryName(i));
        if (!name.IsEmpty())
            m_names.push_back(name);
    }
}

void CRecentFileList::WriteList() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_size; ++i)
        app->WriteProfileString(m_section, EntryName(i),
                                i < GetCount() ? m_names[static_cast<size_t>(i)].GetString() : nullptr);
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) const
{
    HMENU menu = pCmdUI->GetMenuHandle();
    if (!menu)
    {
        pCmdUI->Enable(GetCount() > 0);
        return;
    }
    UINT position = pCmdUI->m_nIndex;
    int before = ::GetMenuItemCount(menu);
    if (m_placeholder.IsEmpty())
    {
        char text[256] = "";
        ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        m_placeholder = text;
    }
    for (int i = 1; i < m_size; ++i)
        ::DeleteMenu(menu, m_start + static_cast<UINT>(i), MF_BYCOMMAND);
    if (m_names.empty())
    {
        ::ModifyMenuA(menu, position, MF_BYPOSITION | MF_STRING, m_start, m_placeholder);
        pCmdUI->Enable(FALSE);
    }
    else
    {
        for (int i = 0; i < GetCount(); ++i)
        {
            CString text;
            text.Format("&%d %s", i + 1, GetDisplayName(i).GetString());
            UINT id = m_start + static_cast<UINT>(i);
            if (i == 0)
                ::ModifyMenuA(menu, position, MF_BYPOSITION | MF_STRING, id, text);
            else
                ::InsertMenuA(menu, position + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, id, text);
        }
        pCmdUI->Enable(TRUE);
    }
    // The popup's update goes on after the placeholder; when items went away it counts back
    // from the old end, so point it past them.
    int after = ::GetMenuItemCount(menu);
    if (after < before)
        pCmdUI->m_nIndex = position + static_cast<UINT>(before - after);
}
