/*
 * Ties menu handles to CMenu objects and passes item operations on to the Win32 menu functions.
 * One map holds the objects attached to a handle, the other holds temporary wrappers made on
 * demand by FromHandle. Lookup prefers the attached object, so virtual calls such as DrawItem
 * reach the derived class. An attached object destroys its menu in its destructor, whereas a
 * wrapper has its handle cleared before deletion.
 */
#include "CMenu.h"

#include <map>
#include <memory>

#include "CWinApp.h"
#include "CWnd.h"
#include "KfwThreadObjects.h"

namespace {

typedef std::map<HMENU, CMenu*> PermanentMenus;

// The temporary objects of the thread's menus, which they wrap without owning.
struct TempMenus
{
    std::map<HMENU, std::unique_ptr<CMenu>> menus;

    ~TempMenus() { Clear(); }
    void Clear()
    {
        // The CMenu destructor destroys whatever handle it still holds, so the handles are cleared
        // first; otherwise dropping the wrappers would destroy menus that belong to others.
        for (auto& entry : menus)
            entry.second->m_hMenu = nullptr;
        menus.clear();
    }
};

kfw::ThreadObject<PermanentMenus> t_permanentMenus;
kfw::ThreadObject<TempMenus> t_tempMenus;

} // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    const PermanentMenus* menus = t_permanentMenus.Find();
    if (!menus)
        return nullptr;
    auto found = menus->find(hMenu);
    return found != menus->end() ? found->second : nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    if (CMenu* permanent = FromHandlePermanent(hMenu))
        return permanent;
    // Indexing adds an empty entry for a handle not seen before; a wrapper already there is
    // reused, so repeated calls before DeleteTempMap return the same pointer.
    std::unique_ptr<CMenu>& temp = t_tempMenus.Get().menus[hMenu];
    if (!temp)
        temp.reset(new CMenu);
    // A temporary object whose handle was attached to (or detached into) another object in the
    // meantime wraps the handle again.
    temp->m_hMenu = hMenu;
    return temp.get();
}

void CMenu::DeleteTempMap()
{
    if (TempMenus* temp = t_tempMenus.Find())
        temp->Clear();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Refuses a null handle, an object that already has a menu and a handle that already has an
    // attached object, which keeps the pairing one to one. A failed create or load therefore ends
    // here as FALSE.
    if (!hMenu || m_hMenu || FromHandlePermanent(hMenu))
        return FALSE;
    m_hMenu = hMenu;
    t_permanentMenus.Get()[hMenu] = this;
    // An earlier wrapper of this menu lets go of the handle but stays in the map, so pointers to
    // it remain valid until the wrappers are cleared.
    if (TempMenus* temps = t_tempMenus.Find())
    {
        auto temp = temps->menus.find(hMenu);
        if (temp != temps->menus.end())
            temp->second->m_hMenu = nullptr;
    }
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    // A temporary wrapper is not in the permanent map, so only the object registered for the
    // handle removes the entry. Find cannot be null here, because the lookup has just succeeded in
    // that map.
    if (hMenu && FromHandlePermanent(hMenu) == this)
        t_permanentMenus.Find()->erase(hMenu);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // The map entry goes before the menu does, so no lookup finds an object for a dead handle,
    // whose value Windows may use again.
    HMENU hMenu = Detach();
    return ::DestroyMenu(hMenu);
}

UINT CMenu::GetMenuItemCount() const
{
    // The -1 of a failed call becomes 0xFFFFFFFF here.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    // An item that opens a submenu has no id and gives 0xFFFFFFFF.
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    // For an item that opens a submenu the low byte holds the flags and the high byte the
    // submenu's item count: 0x0310 is MF_POPUP with three items.
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Without a buffer the call returns only the text's length, excluding the terminator, hence
    // the + 1 below.
    int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0)
    {
        rString.Empty();
        return 0;
    }
    ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(length + 1), length + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // Null when the item opens no submenu. The result may be a temporary wrapper, so it must not
    // be kept beyond DeleteTempMap.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFOA lpMenuItemInfo, BOOL fByPos) const
{
    return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFOA lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFOA lpMenuItemInfo, BOOL fByPos)
{
    return ::InsertMenuItemA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    // Takes the item out but leaves its submenu alive, for reuse or for the caller to destroy.
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    // Unlike RemoveMenu, this also destroys the submenu the item opens.
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // With TPM_RETURNCMD in nFlags the result is the chosen command's id, or 0 if none was chosen,
    // rather than a plain success flag.
    BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
    return result;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
}
