/*
 * Turns the popups of a frame window into owner-drawn bitmap menus as they open, and back into
 * plain menus later. The organizer replaces the frame's window procedure, and a map from window to
 * organizer leads each message back to its object. An opening popup goes through WrapPopup and
 * ConvertMenu, which gives its items drawing data and may move hidden items into m_savedItems;
 * RestoreMenu undoes both and deletes the wrapper, so wrapper pointers end there. m_trace,
 * m_nOpenDepth and m_popupWindows follow the chain of open popups, and Expand relies on them to
 * close the deepest one, restore it in full and have it opened again.
 */
#include "CVxBitmapMenuOrganizer.h"

#include <algorithm>
#include <cstddef>

#include "CFrameWnd.h"
#include "COXItemInfo.h"
#include "CVxBitmapMenu.h"
#include "KfwCallbacks.h"
#include "VxMenuRecords.h"

namespace {

// Item information without the item bitmap: the form every saved item is read and written in.
const UINT kItemInfoSize = static_cast<UINT>(offsetof(MENUITEMINFOA, hbmpItem));
#if !defined(_WIN64)
// Eleven four-byte members come before hbmpItem in a 32-bit build, 11 * 4 = 44. With 64-bit
// pointers the offset differs, so the check applies to 32-bit builds alone.
static_assert(offsetof(MENUITEMINFOA, hbmpItem) == 44, "the short item information is 44 bytes");
#endif
const int kTextBuffer = 300;
const UINT kItemMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;

// One map serves all organizers, since a window procedure receives nothing but the window handle.
// Being a local static, it exists by the first call, whatever the order of static initialization.
std::map<HWND, CVxBitmapMenuOrganizer*>& Organizers()
{
    static std::map<HWND, CVxBitmapMenuOrganizer*> organizers;
    return organizers;
}

// The item at a position with its text (up to 300 characters); FALSE when there is none.
BOOL ReadItem(HMENU hMenu, int position, MENUITEMINFOA& info, char (&text)[kTextBuffer])
{
    // On success info.dwTypeData may point into the caller's buffer, so info must not outlive that
    // buffer unless the pointer is cleared. The terminating zero takes one of the 300 places.
    info = {};
    info.cbSize = kItemInfoSize;
    info.fMask = kItemMask;
    info.dwTypeData = text;
    info.cch = kTextBuffer;
    text[0] = '\0';
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(position), TRUE, &info))
        return FALSE;
    if (info.fType & MFT_OWNERDRAW)
    {
        // MIIM_TYPE hands out the item data of an owner-drawn item: read its string on its own.
        MENUITEMINFOA string = {};
        string.cbSize = kItemInfoSize;
        string.fMask = MIIM_STRING;
        string.dwTypeData = text;
        string.cch = kTextBuffer;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(position), TRUE, &string))
            text[0] = '\0';
        // The first call put the item data into this member; it points at the text again so that
        // callers find the string in the same place for plain and owner-drawn items.
        info.dwTypeData = text;
    }
    else if (info.fType & (MFT_SEPARATOR | MFT_BITMAP))
        text[0] = '\0';
    return TRUE;
}

// Both the keys stored by ConvertMenu and the character typed by the user pass through here, so
// the two sides agree on case under the system's own rules.
char LowerChar(char ch)
{
    char text[2] = {ch, '\0'};
    ::CharLowerBuffA(text, 1);
    return text[0];
}

// The first menu below hMenu, depth first, that holds an item of that command id or a submenu of
// that handle.
HMENU FindParentMenu(HMENU hMenu, UINT id)
{
    // All items of this level are compared before a submenu is entered, so a match here wins over
    // a deeper one. A count of -1 for an invalid menu simply skips both loops.
    int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        HMENU sub = ::GetSubMenu(hMenu, i);
        if ((sub && reinterpret_cast<UINT_PTR>(sub) == id) || (!sub && ::GetMenuItemID(hMenu, i) == id))
            return hMenu;
    }
    for (int i = 0; i < count; ++i)
    {
        if (HMENU sub = ::GetSubMenu(hMenu, i))
        {
            if (HMENU found = FindParentMenu(sub, id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

CVxBitmapMenuOrganizer::CVxBitmapMenuOrganizer()
{
    m_commandImages.InitHashTable(17);
    CreateDefaultImages();
}

CVxBitmapMenuOrganizer::~CVxBitmapMenuOrganizer()
{
    ResetImages(FALSE);
    DetachFrameWnd();
    // Only popups still owned by the organizer are in this list. The IsMenu test passes over
    // handles that already went away together with a menu that contained them.
    for (auto popup = m_createdPopups.rbegin(); popup != m_createdPopups.rend(); ++popup)
    {
        if (::IsMenu(*popup))
            ::DestroyMenu(*popup);
    }
}

BOOL CVxBitmapMenuOrganizer::AttachFrameWnd(CFrameWnd* pFrame)
{
    // An organizer serves one frame at a time; a second attach is refused until DetachFrameWnd has
    // cleared m_pFrame.
    if (m_pFrame || !pFrame)
        return FALSE;
    m_pFrame = pFrame;
    SubclassFrameWnd(pFrame);
    return TRUE;
}

BOOL CVxBitmapMenuOrganizer::SubclassFrameWnd(CWnd* pWnd)
{
    HWND hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    // A stored previous procedure means the window is already subclassed. Installing again would
    // save FrameWndProc as its own predecessor and make every forwarded message recurse without
    // end, so a repeated call just reports whether the same window still runs through
    // FrameWndProc.
    if (m_pfnPrevious)
        return hWnd == m_hFrameWnd &&
               reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == FrameWndProc;
    if (!hWnd)
        return FALSE;
    m_hFrameWnd = hWnd;
    m_pfnPrevious = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    // The map entry goes in first: the procedure may run as soon as it is installed.
    Organizers()[hWnd] = this;
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameWndProc));
    return TRUE;
}

CFrameWnd* CVxBitmapMenuOrganizer::DetachFrameWnd()
{
    // The old procedure goes back only while FrameWndProc is the window's current one; if somebody
    // subclassed the window later, writing it would cut that procedure out. ForgetWindow has to
    // come afterwards because it clears the handle and the procedure used here.
    CFrameWnd* former = m_pFrame;
    if (m_pFrame)
    {
        if (m_hFrameWnd && ::IsWindow(m_hFrameWnd) &&
            reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hFrameWnd, GWLP_WNDPROC)) == FrameWndProc)
            ::SetWindowLongPtrA(m_hFrameWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
        ForgetWindow();
    }
    m_pFrame = nullptr;
    ResetImages(TRUE);
    return former;
}

// Runs on detaching and on WM_NCDESTROY, possibly both for one window; the second run finds a null
// handle and leaves the map alone. m_pFrame is not touched, so DetachFrameWnd can still return the
// frame after its window is gone.
void CVxBitmapMenuOrganizer::ForgetWindow()
{
    if (m_hFrameWnd)
        Organizers().erase(m_hFrameWnd);
    m_hFrameWnd = nullptr;
    m_pfnPrevious = nullptr;
    // Hooks installed for this frame's menu loop must not outlive it.
    RemoveHooks();
}

CVxBitmapMenuOrganizer* CVxBitmapMenuOrganizer::FindOrganizer(HWND hWnd)
{
    auto found = Organizers().find(hWnd);
    return found != Organizers().end() ? found->second : nullptr;
}

// Compares addresses only and never looks into pMenu. A null pointer or a menu that is not wrapped
// gives null.
CVxBitmapMenu* CVxBitmapMenuOrganizer::FindWrapped(CMenu* pMenu) const
{
    for (const auto& wrapped : m_wrappedMenus)
    {
        if (wrapped.get() == pMenu)
            return wrapped.get();
    }
    return nullptr;
}

// Gives back the wrapper for a popup, making one on first sight. bFresh is TRUE just for a new
// wrapper and tells ConvertMenu that the items have no data of this wrapper yet and may be hidden.
// pMenu must not be null.
CVxBitmapMenu* CVxBitmapMenuOrganizer::WrapPopup(CMenu* pMenu, BOOL& bFresh)
{
    bFresh = FALSE;
    // Popups destroyed by their owners (context menus, say) let go of their wrappers before the
    // system hands out their handles again.
    std::vector<CVxBitmapMenu*> dead;
    // The dead wrappers are collected first because RestoreMenu erases from m_wrappedMenus, which
    // would invalidate this loop's iterator. The menu being opened is left out, as it is still
    // needed below.
    for (const auto& wrapped : m_wrappedMenus)
    {
        if (wrapped.get() != pMenu && !::IsMenu(wrapped->m_hMenu))
            dead.push_back(wrapped.get());
    }
    for (CVxBitmapMenu* menu : dead)
        RestoreMenu(menu, FALSE);
    if (CVxBitmapMenu* menu = dynamic_cast<CVxBitmapMenu*>(pMenu))
        return menu;
    // The handle moves into a bitmap menu; the object the caller had is left without it.
    HMENU handle = pMenu->Detach();
    std::unique_ptr<CVxBitmapMenu> wrapped(new CVxBitmapMenu);
    if (!wrapped->Attach(handle))
        return nullptr;
    m_wrappedMenus.push_back(std::move(wrapped));
    bFresh = TRUE;
    return m_wrappedMenus.back().get();
}

void CVxBitmapMenuOrganizer::SetCustomizeState(CVxBitmapMenu* pMenu)
{
    if (m_bCustomizing)
    {
        pMenu->SetCustomizing(TRUE);
        pMenu->SetCustomizeTarget(m_hCustomizeTarget);
    }
    else
        pMenu->SetSelectedItem(-1);
    pMenu->SetCustomizeDisplay(m_bCustomizing);
}

// The command update comes before the conversion because ConvertMenu reads the item texts and
// measures them; changes made afterwards would not reach the item data or the extents.
void CVxBitmapMenuOrganizer::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bWindowMenu)
{
    if (!pMenu || bWindowMenu)
        return;
    BOOL fresh = FALSE;
    CVxBitmapMenu* menu = WrapPopup(pMenu, fresh);
    if (!menu)
        return;
    if (m_pFrame && !m_pFrame->HasInPlaceActiveItem())
        menu->UpdateCommandUI(m_pFrame, nIndex, FALSE);
    ConvertMenu(menu, fresh);
    SetCustomizeState(menu);
}

// The same steps as for an opening popup, without the command update. After a first wrap pMenu no
// longer holds the handle, so the caller has to go on with the returned object, which stays valid
// until RestoreMenu removes it.
CVxBitmapMenu* CVxBitmapMenuOrganizer::PreparePopup(CMenu* pMenu)
{
    if (!pMenu)
        return nullptr;
    BOOL fresh = FALSE;
    CVxBitmapMenu* menu = WrapPopup(pMenu, fresh);
    if (!menu)
        return nullptr;
    ConvertMenu(menu, fresh);
    SetCustomizeState(menu);
    return menu;
}

LRESULT CVxBitmapMenuOrganizer::OnMenuChar(UINT nChar, UINT, CMenu* pMenu)
{
    CVxBitmapMenu* menu = dynamic_cast<CVxBitmapMenu*>(pMenu);
    if (!menu)
        return 0;
    // The cast back to char matches the key's sign: a typed 0xE4 arrives as 228 and becomes -28
    // where char is signed, just as ConvertMenu stored it.
    auto found = menu->m_mnemonics.find(static_cast<char>(nChar));
    if (found == menu->m_mnemonics.end())
        return 0;
    // The low word is the item position and the high word the action, so a mnemonic at position 2
    // makes the system execute the third item. The 0 returned above for an unknown key stands for
    // MNC_IGNORE.
    return MAKELRESULT(found->second, MNC_EXECUTE);
}

// Tries three sources from the surest to the weakest: the owner of the item data, then the menu
// holding the item id, then the deepest open popup. Null means the item belongs to none of the
// organizer's menus.
CVxBitmapMenu* CVxBitmapMenuOrganizer::FindMeasuredMenu(LPMEASUREITEMSTRUCT m) const
{
    // The item data names the menu exactly; ids alone do not (every menu has separators).
    for (const auto& wrapped : m_wrappedMenus)
    {
        if (wrapped->OwnsItemInfo(m->itemData))
            return wrapped.get();
    }
    // A popup being tracked is searched in preference to the menu bar.
    HMENU root = m_pFrame ? m_pFrame->GetTrackingMenu() : nullptr;
    if (!root && m_hFrameWnd)
        root = ::GetMenu(m_hFrameWnd);
    if (root)
    {
        if (HMENU parent = FindParentMenu(root, m->itemID))
        {
            if (CVxBitmapMenu* menu = dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(parent)))
                return menu;
        }
    }
    // The depth is a count, hence the index minus one. It can exceed the trace, because
    // WM_INITMENUPOPUP raises it before adding an entry and adds none for the window menu.
    if (m_nOpenDepth > 0 && m_nOpenDepth <= m_trace.GetSize())
        return dynamic_cast<CVxBitmapMenu*>(CMenu::FromHandlePermanent(m_trace[m_nOpenDepth - 1].hMenu));
    return nullptr;
}

// FALSE makes WindowProc pass the message to the previous procedure. A control's message counts as
// handled here and is reflected to its child window object if there is a permanent one.
BOOL CVxBitmapMenuOrganizer::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT m)
{
    if (!m)
        return FALSE;
    if (m->CtlType == ODT_MENU)
    {
        CVxBitmapMenu* menu = FindMeasuredMenu(m);
        if (!menu)
            return FALSE;
        menu->MeasureItem(m);
        return TRUE;
    }
    LRESULT result = 0;
    CWnd* child = m_hFrameWnd ? CWnd::FromHandlePermanent(::GetDlgItem(m_hFrameWnd, nIDCtl)) : nullptr;
    if (child)
        child->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(m), &result);
    return TRUE;
}

BOOL CVxBitmapMenuOrganizer::OnDrawItem(LPDRAWITEMSTRUCT d)
{
    if (!d || d->CtlType != ODT_MENU)
        return FALSE;
    // For menu items the system puts the menu handle, not a window, into hwndItem.
    const HMENU hMenu = reinterpret_cast<HMENU>(d->hwndItem);
    for (const auto& wrapped : m_wrappedMenus)
    {
        if (wrapped->m_hMenu == hMenu)
        {
            wrapped->DrawItem(d);
            return TRUE;
        }
    }
    return FALSE;
}

// Walks the items once, setting the hidden ones aside and making the others owner-drawn with data
// of this wrapper. Positions stay the original ones during the walk, since removal waits until the
// end. On a popup seen before, it refreshes command texts and mnemonics.
void CVxBitmapMenuOrganizer::ConvertMenu(CVxBitmapMenu* pMenu, BOOL bFresh)
{
    if (!pMenu || !::IsMenu(pMenu->m_hMenu))
        return;
    HMENU hMenu = pMenu->m_hMenu;
    const BOOL inPlace = m_pFrame && m_pFrame->HasInPlaceActiveItem();
    // Hiding happens only on a fresh wrapper, because an older one has already had its items taken
    // out. A pending expansion or customizing shows everything.
    const BOOL hiding = bFresh && !m_bExpandPending && !m_bCustomizing && m_bRecentlyUsed;
    BOOL hideSeparator = TRUE;
    BOOL previousSeparator = FALSE;
    COXArrSavedMenuItem saved;
    pMenu->m_mnemonics.clear();
    int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOA info;
        char buffer[kTextBuffer];
        if (!ReadItem(hMenu, i, info, buffer))
            continue;
        const BOOL separator = (info.fType & MFT_SEPARATOR) != 0;
        CString text = vx::ShortenMenuText(buffer).c_str();
        if (separator && inPlace)
        {
            previousSeparator = TRUE;
            continue;
        }
        BOOL hidden = FALSE;
        if (hiding)
        {
            if (separator)
                hidden = hideSeparator;
            else if (info.hSubMenu)
                hidden = IsHiddenPopup(info.hSubMenu);
            else
                hidden = IsHiddenCommand(info.wID);
        }
        if (hidden)
        {
            // Keeps hidden groups from leaving two separators in a row. With Open, separator, A,
            // B, separator, Exit and A and B hidden, the first separator stays, A sets the flag
            // because it follows a separator, and the second separator is hidden: Open, separator,
            // Exit remain. The flag starts TRUE so that separators before the first visible item
            // go too.
            if (!separator && previousSeparator)
                hideSeparator = TRUE;
            previousSeparator = separator;
            _tagOXSAVEDMENUITEM item;
            item.nPosition = i;
            item.info = info;
            // The pointer leads into this round's local buffer; the string is kept in item.text
            // and pointed at again when the item is inserted.
            item.info.dwTypeData = nullptr;
            item.text = buffer;
            // DeleteMenu destroys the submenu together with its item, so the saved item needs a
            // copy with a life of its own.
            if (info.hSubMenu)
                item.info.hSubMenu = DuplicatePopup(info.hSubMenu);
            saved.Add(item);
            continue;
        }
        hideSeparator = FALSE;
        previousSeparator = separator;

        COXImageInfo* image = ImageFor(info.hSubMenu ? static_cast<DWORD>(-1) : info.wID);
        COXItemInfo* itemInfo = reinterpret_cast<COXItemInfo*>(info.dwItemData);
        // Item data counts as a COXItemInfo only if this wrapper owns it; a value set by someone
        // else, or one left from before a fresh wrap, must not be used through that pointer.
        if (!itemInfo || bFresh || !pMenu->OwnsItemInfo(info.dwItemData))
        {
            itemInfo = new COXItemInfo(image, text);
            pMenu->AddItemInfo(itemInfo);
        }
        else if (!separator && !info.hSubMenu)
            itemInfo->SetText(text);
        MENUITEMINFOA change = {};
        change.cbSize = kItemInfoSize;
        // MIIM_FTYPE changes the type without touching the string, which stays with the menu item.
        // ReadItem depends on that when the popup opens again.
        change.fMask = MIIM_FTYPE | MIIM_DATA;
        change.fType = info.fType | MFT_OWNERDRAW;
        change.dwItemData = reinterpret_cast<ULONG_PTR>(itemInfo);
        ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &change);

        // The mnemonic answers with the place the item keeps once hidden items are gone.
        for (int amp = text.Find('&'); amp >= 0 && amp + 1 < text.GetLength(); amp = text.Find('&', amp + 2))
        {
            // A doubled ampersand is a literal one, and the search goes on behind the pair: in
            // "R&&D &Plan" the first hit at 1 is skipped and the next at 5 yields 'p'.
            if (text[amp + 1] == '&')
                continue;
            // In the example with Exit at position 5 and three items saved before it, the key
            // answers with 5 - 3 = 2. If two items share a letter, the later one wins.
            pMenu->m_mnemonics[LowerChar(text[amp + 1])] = i - static_cast<int>(saved.GetSize());
            break;
        }
    }

    if (bFresh && !saved.IsEmpty())
    {
        // Appended at the end, the expand item does not shift the saved positions that the
        // deletion below relies on.
        COXItemInfo* expand = new COXItemInfo(ImageFor(CVxBitmapMenu::ExpandItemId), "");
        pMenu->AddItemInfo(expand);
        ::AppendMenuA(hMenu, MF_OWNERDRAW, CVxBitmapMenu::ExpandItemId, reinterpret_cast<LPCSTR>(expand));
        // Deletes from the highest position down, so that 4, 3 and 2 each still name the right
        // item when their turn comes.
        for (INT_PTR i = saved.GetSize() - 1; i >= 0; --i)
            ::DeleteMenu(hMenu, static_cast<UINT>(saved[i].nPosition), MF_BYPOSITION);
        m_savedItems[pMenu].Copy(saved);
    }
    pMenu->CalcExtents();
}

// Undoes ConvertMenu and then deletes the wrapper, while the menu handle lives on. If pMenu is the
// wrapper, it is dangling afterwards, so callers collect pointers first or fetch a new one each
// round. A menu that is not wrapped is left alone.
void CVxBitmapMenuOrganizer::RestoreMenu(CMenu* pMenu, BOOL bRestoreTexts)
{
    CVxBitmapMenu* menu = FindWrapped(pMenu);
    if (!menu)
        return;
    HMENU hMenu = menu->m_hMenu;
    if (::IsMenu(hMenu))
    {
        // The expand item has to go before the saved items return, so that the menu again consists
        // of original items only.
        int last = ::GetMenuItemCount(hMenu) - 1;
        if (last >= 0 && ::GetMenuItemID(hMenu, last) == CVxBitmapMenu::ExpandItemId)
            ::DeleteMenu(hMenu, static_cast<UINT>(last), MF_BYPOSITION);
        // Every item goes back to a plain item: nothing may keep pointing at item data that dies
        // with the wrapper. With bRestoreTexts the item takes the item data's text.
        int count = ::GetMenuItemCount(hMenu);
        for (int i = 0; i < count; ++i)
        {
            MENUITEMINFOA info = {};
            info.cbSize = kItemInfoSize;
            info.fMask = MIIM_FTYPE | MIIM_DATA;
            if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info) || !(info.fType & MFT_OWNERDRAW) ||
                !menu->OwnsItemInfo(info.dwItemData))
                continue;
            // This local copy keeps the characters alive until the item has been set;
            // change.dwTypeData only points at them.
            CString text = reinterpret_cast<COXItemInfo*>(info.dwItemData)->GetText();
            MENUITEMINFOA change = {};
            change.cbSize = kItemInfoSize;
            change.fMask = MIIM_FTYPE | MIIM_DATA;
            change.fType = info.fType & ~MFT_OWNERDRAW;
            if (bRestoreTexts && !(info.fType & MFT_SEPARATOR))
            {
                change.fMask |= MIIM_STRING;
                change.dwTypeData = const_cast<LPSTR>(static_cast<LPCSTR>(text));
            }
            ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &change);
        }
        auto saved = m_savedItems.find(menu);
        if (saved != m_savedItems.end())
        {
            // Saved items are in ascending order of their original positions, so inserting from
            // the front puts each back in place: 2, 3 and 4 go into Open, separator, Exit and Exit
            // ends at 5 again.
            for (INT_PTR i = 0; i < saved->second.GetSize(); ++i)
            {
                _tagOXSAVEDMENUITEM& item = saved->second[i];
                item.info.dwTypeData = (item.info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))
                                           ? item.info.dwTypeData
                                           : const_cast<LPSTR>(static_cast<LPCSTR>(item.text));
                ::InsertMenuItemA(hMenu, static_cast<UINT>(item.nPosition), TRUE, &item.info);
                // The copy now belongs to the menu; the organizer must not destroy it again.
                if (item.info.hSubMenu)
                    ForgetCreatedPopup(item.info.hSubMenu);
            }
        }
    }
    m_savedItems.erase(menu);
    // The handle must leave the wrapper before the erase below deletes it, so that the wrapper's
    // end does not concern a menu still in use.
    menu->Detach();
    for (auto wrapped = m_wrappedMenus.begin(); wrapped != m_wrappedMenus.end(); ++wrapped)
    {
        if (wrapped->get() == menu)
        {
            m_wrappedMenus.erase(wrapped);
            break;
        }
    }
}

// A popup made here belongs to the organizer, whose destructor destroys it, until
// ForgetCreatedPopup gives it up to a menu that takes it in.
HMENU CVxBitmapMenuOrganizer::CreatePopup()
{
    HMENU popup = ::CreatePopupMenu();
    if (popup)
        m_createdPopups.push_back(popup);
    return popup;
}

void CVxBitmapMenuOrganizer::ForgetCreatedPopup(HMENU hPopup)
{
    m_createdPopups.erase(std::remove(m_createdPopups.begin(), m_createdPopups.end(), hPopup), m_createdPopups.end());
}

// Copies a popup with all nested submenus by recursion. The outermost copy stays in
// m_createdPopups until RestoreMenu inserts it; null comes back if no menu could be created.
HMENU CVxBitmapMenuOrganizer::DuplicatePopup(HMENU hPopup)
{
    HMENU copy = CreatePopup();
    if (!copy)
        return nullptr;
    // Hidden popups are looked up by handle, so the mark has to move from the old handle to the
    // copy that will replace it.
    if (ShowPopup(hPopup))
        HidePopup(copy);
    int count = ::GetMenuItemCount(hPopup);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOA info;
        char buffer[kTextBuffer];
        if (!ReadItem(hPopup, i, info, buffer))
            continue;
        if (info.hSubMenu)
        {
            info.hSubMenu = DuplicatePopup(info.hSubMenu);
            // A submenu inside the copy is destroyed with the copy.
            ForgetCreatedPopup(info.hSubMenu);
        }
        if (info.fType & MFT_OWNERDRAW)
        {
            info.fMask |= MIIM_STRING;
            info.dwTypeData = buffer;
        }
        ::InsertMenuItemA(copy, static_cast<UINT>(i), TRUE, &info);
    }
    return copy;
}

// Null until OnMenuSelect has recorded a window for the menu; a recorded window may have been
// closed since, so callers test it.
HWND CVxBitmapMenuOrganizer::PopupWindow(HMENU hMenu) const
{
    auto found = m_popupWindows.find(hMenu);
    return found != m_popupWindows.end() ? found->second : nullptr;
}

// Counts the leading trace entries whose windows are still visible and stops at the first that is
// not.
void CVxBitmapMenuOrganizer::UpdatePopupDepth()
{
    if (m_trace.IsEmpty())
    {
        m_nOpenDepth = 0;
        return;
    }
    int open = 0;
    while (open < m_trace.GetSize())
    {
        HWND window = PopupWindow(m_trace[open].hMenu);
        if (!window || !::IsWindow(window) || !::IsWindowVisible(window))
            break;
        ++open;
    }
    // The depth can only fall here: with three traced popups and the third closed, 3 becomes 2.
    // Raising it is left to WM_INITMENUPOPUP.
    m_nOpenDepth = std::min(m_nOpenDepth, open);
}

LRESULT CALLBACK CVxBitmapMenuOrganizer::FrameWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CVxBitmapMenuOrganizer* organizer = FindOrganizer(hWnd);
    if (!organizer)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // An exception must not travel through the system code that called this procedure, so it is
    // stored and the message answers 0.
    try
    {
        return organizer->WindowProc(message, wParam, lParam);
    }
    catch (...)
    {
        kfw::StoreCallbackException();
        return 0;
    }
}

LRESULT CVxBitmapMenuOrganizer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Local copies are needed because the previous procedure may destroy the window: the nested
    // WM_NCDESTROY then clears both members before the outer call returns.
    HWND hWnd = m_hFrameWnd;
    WNDPROC previous = m_pfnPrevious;
    // Measuring is offered to the organizer first. Other messages go to the previous procedure
    // beforehand, so an opening popup is converted with whatever the frame itself has just changed
    // in it.
    if (message == WM_MEASUREITEM)
    {
        if (OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
            return TRUE;
        // A menu of someone else's: its owner measures it.
        return ::CallWindowProcA(previous, hWnd, message, wParam, lParam);
    }
    LRESULT result = ::CallWindowProcA(previous, hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        ForgetWindow();
        return result;
    }
    if (!::IsWindow(hWnd))
        return result;
    // Registration yields 0 on failure, which equals WM_NULL; without the second test every such
    // message would be taken for the reopen note.
    if (message == ReopenMessage() && message != 0)
    {
        // Only the menu bar's loop goes on after the Escape; a key for a loop that is over would
        // reach whatever has the focus, or the next menu.
        if (m_bInMenuLoop)
            ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_KEYDOWN, VK_RETURN, 0x1C0001);
        return 0;
    }
    switch (message)
    {
    case WM_INITMENUPOPUP:
    {
        // Popups closed since the last one opened are dropped first, which leaves the new popup
        // directly behind its parent in the trace. At depth 0 a new chain begins and the recorded
        // windows are of no more use.
        UpdatePopupDepth();
        m_trace.SetSize(std::min<INT_PTR>(m_trace.GetSize(), m_nOpenDepth));
        if (m_nOpenDepth == 0)
            m_popupWindows.clear();
        ++m_nOpenDepth;
        if (HIWORD(lParam))
            break; // the window (system) menu
        HMENU popup = reinterpret_cast<HMENU>(wParam);
        OnInitMenuPopup(CMenu::FromHandle(popup), LOWORD(lParam), FALSE);
        _tagOXPOPUPMENUTRACE entry;
        entry.hMenu = popup;
        m_trace.Add(entry);
        break;
    }
    case WM_MENUSELECT:
        if (lParam)
            OnMenuSelect(reinterpret_cast<HMENU>(lParam));
        break;
    case WM_MENUCHAR:
    {
        result = OnMenuChar(static_cast<unsigned char>(LowerChar(static_cast<char>(LOWORD(wParam)))), HIWORD(wParam),
                            CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
        break;
    }
    case WM_COMMAND:
        // Menus send their commands with notification 0 and no control window.
        if (HIWORD(wParam) == 0 && lParam == 0)
            OnMenuCommand(LOWORD(wParam));
        break;
    // wParam is TRUE for a tracked popup, so the flag stands for the menu bar's loop alone, the
    // one the reopen note may post a key to.
    case WM_ENTERMENULOOP:
        if (!wParam)
            m_bInMenuLoop = TRUE;
        break;
    case WM_EXITMENULOOP:
        // An expanded menu hides its items again next time, after a tracked popup's loop as well
        // as after the menu bar's (a tracked popup closed by expanding is not reopened).
        if (m_bExpandPending)
        {
            m_bExpandPending = FALSE;
            if (m_bRecentlyUsed)
            {
                // Each RestoreMenu removes the wrapper it is given, so taking the front one again
                // and again empties the list.
                while (!m_wrappedMenus.empty())
                    RestoreMenu(m_wrappedMenus.front().get(), TRUE);
            }
        }
        if (!wParam)
        {
            m_bInMenuLoop = FALSE;
            m_nOpenDepth = 0;
        }
        RemoveHooks();
        break;
    default:
        break;
    }
    return result;
}

void CVxBitmapMenuOrganizer::OnMenuSelect(HMENU hMenu)
{
    // Only the popup opened last is recorded, at its first selection, when the topmost window is
    // taken to be the popup's own. UpdatePopupDepth and Expand find their windows through this
    // entry.
    if (m_trace.IsEmpty() || m_trace[m_trace.GetUpperBound()].hMenu != hMenu)
        return;
    HWND top = ::GetTopWindow(nullptr);
    if (!top)
        return;
    RECT rect = {};
    ::GetWindowRect(top, &rect);
    _tagOXPOPUPMENUTRACE& entry = m_trace[m_trace.GetUpperBound()];
    entry.nLeft = rect.left;
    entry.nTop = rect.top;
    m_popupWindows[hMenu] = top;
    if (m_bRecentlyUsed)
        InstallHooks();
}

void CVxBitmapMenuOrganizer::OnMenuCommand(UINT nID)
{
    if (nID == CVxBitmapMenu::ExpandItemId)
    {
        Expand();
        return;
    }
    if (!m_bRecentlyUsed || m_trace.IsEmpty())
        return;
    BOOL shown = IsHiddenCommand(nID) && ShowCommand(nID);
    // Starts at 1 because entry 0 is the outermost popup; the entries behind it are the submenus
    // the user went through to reach the command.
    for (INT_PTR i = 1; i < m_trace.GetSize(); ++i)
    {
        if (ShowPopup(m_trace[i].hMenu))
            shown = TRUE;
    }
    // One notice covers the command and all the popups, and none is sent if nothing changed.
    if (shown)
        ::SendMessageA(m_hFrameWnd, WM_RECENTLY_USED_CHANGED, 0, 0);
}

// Closes the popup that holds the expand item, restores it and has its parent open it again, this
// time complete. With a depth of 2 the popup is entry 1 and the parent is the window of entry 0;
// with a depth of 1 the parent is the frame.
void CVxBitmapMenuOrganizer::Expand()
{
    // Set before anything reopens, since ConvertMenu leaves all items in while it is set.
    // WM_EXITMENULOOP clears it.
    m_bExpandPending = TRUE;
    UpdatePopupDepth();
    HMENU deepest = m_nOpenDepth > 0 && m_nOpenDepth <= m_trace.GetSize() ? m_trace[m_nOpenDepth - 1].hMenu : nullptr;
    HWND window = deepest ? PopupWindow(deepest) : nullptr;
    const BOOL ownMenu = ::GetMenu(m_hFrameWnd) != nullptr;
    const BOOL locked = window && !ownMenu && m_nOpenDepth == 1;
    HWND parent = m_nOpenDepth >= 2 ? PopupWindow(m_trace[m_nOpenDepth - 2].hMenu) : m_hFrameWnd;
    if (window)
    {
        if (locked)
            ::LockWindowUpdate(m_hFrameWnd);
        if (ownMenu)
            ::PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x10001);
        else
            ::SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x10001);
        if (locked)
            ::LockWindowUpdate(nullptr);
    }
    // Every menu that is not on screen goes back to its full form, and so does the one closed.
    std::vector<CVxBitmapMenu*> stale;
    // The closed popup is named explicitly because a posted Escape has not been handled yet and
    // its window may still exist. Restored menus lose their wrappers, so they count as fresh on
    // the next opening.
    for (const auto& wrapped : m_wrappedMenus)
    {
        HMENU hMenu = wrapped->m_hMenu;
        HWND shown = PopupWindow(hMenu);
        if (!::IsMenu(hMenu) || !shown || !::IsWindow(shown) || hMenu == deepest)
            stale.push_back(wrapped.get());
    }
    for (CVxBitmapMenu* menu : stale)
        RestoreMenu(menu, TRUE);
    // A sole popup tracked by a frame without a menu bar has no parent menu that could open it
    // again, so the work ends with restoring it.
    if (!window || locked || !parent)
        return;
    if (ownMenu)
    {
        // The Return key must come after the menu loop has handled the Escape: a loop may take
        // the key that follows an Escape along with it. The frame posts it when this note
        // arrives, which is after the Escape.
        ::PostMessageA(m_hFrameWnd, ReopenMessage(), reinterpret_cast<WPARAM>(parent), 0);
    }
    else
        ::SendMessageA(parent, WM_KEYDOWN, VK_RETURN, 0x1C0001);
}

// Registered once, on first use; later calls return the stored number.
UINT CVxBitmapMenuOrganizer::ReopenMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VxBitmapMenuReopen");
    return message;
}
