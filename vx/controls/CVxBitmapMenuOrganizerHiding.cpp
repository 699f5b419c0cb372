/*
 * Keeps two sets, hidden command ids and hidden popup handles, which together decide what
 * recently-used mode treats as unused. Only hidden things are entered, so a command or popup
 * without an entry counts as recently used. The calls that take a menu position choose the set by
 * asking whether that position opens a submenu. Commands are stored in an archive by id; popups,
 * whose handles mean nothing in another run, are stored as paths of positions below a root menu,
 * so loading needs a root laid out as it was when saving.
 */
#include "CVxBitmapMenuOrganizer.h"

#include <algorithm>

#include "CArchive.h"
#include "CFrameWnd.h"
#include "CVxBitmapMenu.h"
#include "VxHiddenItems.h"

// The recently-used mode: which commands and popups stay hidden, and their storing in an archive.

BOOL CVxBitmapMenuOrganizer::SetRecentlyUsedMode(BOOL bRecentlyUsed)
{
    // Reduced to TRUE or FALSE first, because the comparison below would otherwise take a 2 for a
    // change from TRUE.
    bRecentlyUsed = bRecentlyUsed ? TRUE : FALSE;
    if (bRecentlyUsed == m_bRecentlyUsed)
        return FALSE;
    m_bRecentlyUsed = bRecentlyUsed;
    // The windows that would lay the menus out again belong to a customization window; without
    // one there is nothing to lay out.
    for (const auto& wrapped : m_wrappedMenus)
    {
        if (CWnd* window = wrapped->GetPopupWnd())
            window->Invalidate();
    }
    return TRUE;
}

BOOL CVxBitmapMenuOrganizer::HideCommand(UINT nID)
{
    if (nID == 0 || IsHiddenCommand(nID))
        return FALSE;
    // The stored 0 carries no meaning; the presence of the key is the whole state.
    m_hiddenCommands[static_cast<int>(nID)] = 0;
    return TRUE;
}

BOOL CVxBitmapMenuOrganizer::HidePopup(HMENU hPopup)
{
    // FALSE means the popup was hidden already, as emplace leaves an existing entry alone.
    return m_hiddenPopups.emplace(hPopup, 0).second;
}

BOOL CVxBitmapMenuOrganizer::ShowCommand(UINT nID)
{
    return m_hiddenCommands.RemoveKey(static_cast<int>(nID));
}

BOOL CVxBitmapMenuOrganizer::ShowPopup(HMENU hPopup)
{
    return m_hiddenPopups.erase(hPopup) != 0;
}

BOOL CVxBitmapMenuOrganizer::IsHiddenCommand(UINT nID) const
{
    int value = 0;
    return m_hiddenCommands.Lookup(static_cast<int>(nID), value);
}

BOOL CVxBitmapMenuOrganizer::IsHiddenPopup(HMENU hPopup) const
{
    return m_hiddenPopups.count(hPopup) != 0;
}

BOOL CVxBitmapMenuOrganizer::IsRecentlyUsed(CMenu* pMenu, int nPosition) const
{
    if (!pMenu)
        return TRUE;
    // The submenu test must come first: GetMenuItemID gives -1 for every item that opens a
    // submenu, so all popups would share one key.
    if (HMENU sub = ::GetSubMenu(pMenu->m_hMenu, nPosition))
        return !IsHiddenPopup(sub);
    return !IsHiddenCommand(::GetMenuItemID(pMenu->m_hMenu, nPosition));
}

void CVxBitmapMenuOrganizer::HideItem(CVxBitmapMenu* pMenu, int nPosition)
{
    if (HMENU sub = ::GetSubMenu(pMenu->m_hMenu, nPosition))
        HidePopup(sub);
    else
        HideCommand(::GetMenuItemID(pMenu->m_hMenu, nPosition));
}

void CVxBitmapMenuOrganizer::ShowItem(CVxBitmapMenu* pMenu, int nPosition)
{
    if (HMENU sub = ::GetSubMenu(pMenu->m_hMenu, nPosition))
        ShowPopup(sub);
    else
        ShowCommand(::GetMenuItemID(pMenu->m_hMenu, nPosition));
}

void CVxBitmapMenuOrganizer::SaveHiddenCommands(CArchive& ar)
{
    ar << static_cast<int>(m_hiddenCommands.GetCount());
    POSITION pos = m_hiddenCommands.GetStartPosition();
    while (pos)
    {
        int id = 0;
        int value = 0;
        m_hiddenCommands.GetNextAssoc(pos, id, value);
        ar << id;
    }
}

void CVxBitmapMenuOrganizer::LoadHiddenCommands(CArchive& ar)
{
    // Loading replaces the set instead of adding to it. Each id passes through HideCommand, so a 0
    // or a repeated id has no effect.
    m_hiddenCommands.RemoveAll();
    vx::ReadHiddenCommands(ar, [this](int id) { HideCommand(static_cast<UINT>(id)); });
}

namespace {

// The positions from root down to target, outermost first; FALSE when target is not below root.
bool PathTo(HMENU root, HMENU target, std::vector<int>& path)
{
    int count = ::GetMenuItemCount(root);
    for (int i = 0; i < count; ++i)
    {
        HMENU sub = ::GetSubMenu(root, i);
        if (!sub)
            continue;
        // The position goes in before the descent and comes out again when the branch fails, so on
        // success the path holds just the way to the target.
        path.push_back(i);
        if (sub == target || PathTo(sub, target, path))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

void CVxBitmapMenuOrganizer::SaveHiddenPopups(HMENU hRoot, CArchive& ar)
{
    ar << static_cast<int>(m_hiddenPopups.size());
    for (const auto& hidden : m_hiddenPopups)
    {
        // A destroyed popup, or one not below hRoot, leaves the path empty but still writes its
        // -1, so the number of paths matches the count written first. A popup at position 1 inside
        // the popup at position 3 is written as 3, 1, -1.
        std::vector<int> path;
        if (::IsMenu(hidden.first))
            PathTo(hRoot, hidden.first, path);
        for (int position : path)
            ar << position;
        ar << -1;
    }
}

void CVxBitmapMenuOrganizer::LoadHiddenPopups(HMENU hRoot, CArchive& ar)
{
    m_hiddenPopups.clear();
    vx::ReadHiddenPopupPaths(ar, [this, hRoot](const std::vector<int>& path) {
        HMENU menu = hRoot;
        for (int position : path)
            menu = menu ? ::GetSubMenu(menu, position) : nullptr;
        // A position that opens no submenu turns the menu null for the rest of the path. An empty
        // path would leave it at hRoot, which must not be hidden itself.
        if (!path.empty() && menu)
            HidePopup(menu);
    });
}
