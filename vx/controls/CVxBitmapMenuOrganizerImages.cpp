/*
 * Ties command ids to the pictures their menu items draw with. A tool bar's images are copied into
 * a list that m_toolBarLists owns and m_imageLists names, and each button adds an entry to
 * m_commandImages that points into that list. A list must therefore outlive every entry that
 * refers to it, which ReleaseUnusedLists checks after each build. Commands without a button share
 * the check mark of the default list. The calls that take images from tool bars do nothing until a
 * frame is attached.
 */
#include "CVxBitmapMenuOrganizer.h"

#include <algorithm>

#include "CFrameWnd.h"
#include "CToolBar.h"
#include "CVxBitmapMenu.h"
#include "SECToolBar.h"

// The organizer's pictures: the default check-mark and bullet list, the tool-bar image lists
// under their names, and the picture each command draws with.

namespace {

// The name under which a command without a picture of its own enters the default list.
CString ImageKey(DWORD id)
{
    // The marker characters keep these keys apart from the plain numbers that name tool-bar lists.
    // An id has at most 10 digits, so with both markers and the terminator 13 of the 16 bytes are
    // used.
    char key[16];
    wsprintfA(key, "\x7F%u\x80", static_cast<unsigned>(id));
    return key;
}

} // namespace

void CVxBitmapMenuOrganizer::CreateDefaultImages()
{
    int cx = ::GetSystemMetrics(SM_CXMENUCHECK);
    int cy = ::GetSystemMetrics(SM_CYMENUCHECK);
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    POINT size = {cx, cy};
    ::DPtoLP(dc, &size, 1);
    HBITMAP bitmap = ::CreateBitmap(size.x, size.y, 1, 1, nullptr);
    if (bitmap && m_defaultImages.Create(size.x, size.y, ILC_COLOR | ILC_MASK, 2, 0))
    {
        RECT all = {0, 0, size.x, size.y};
        // The order fixes the indexes: 0 is the check mark, which ImageFor relies on, and 1 the
        // bullet. One bitmap serves both in turn; it is whitened before each glyph and deselected
        // before it is added, since an image list cannot read a bitmap that is still selected into
        // a device context. White becomes the transparent part.
        for (UINT glyph : {DFCS_MENUCHECK, DFCS_MENUBULLET})
        {
            HGDIOBJ old = ::SelectObject(dc, bitmap);
            ::PatBlt(dc, 0, 0, size.x, size.y, WHITENESS);
            ::DrawFrameControl(dc, &all, DFC_MENU, glyph);
            ::SelectObject(dc, old);
            ::ImageList_AddMasked(m_defaultImages, bitmap, RGB(255, 255, 255));
        }
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

void CVxBitmapMenuOrganizer::ResetImages(BOOL bRestoreTexts)
{
    m_imageLists.clear();
    m_toolBarLists.clear();
    POSITION pos = m_commandImages.GetStartPosition();
    while (pos)
    {
        // The map holds plain pointers, so each entry is deleted here; RemoveAll alone would leak
        // them. GetNextAssoc has already moved on when the entry goes.
        DWORD id = 0;
        COXImageInfo* info = nullptr;
        m_commandImages.GetNextAssoc(pos, id, info);
        delete info;
    }
    m_commandImages.RemoveAll();
    // Each RestoreMenu call has to take the front menu out of m_wrappedMenus, or this loop would
    // not end.
    while (!m_wrappedMenus.empty())
        RestoreMenu(m_wrappedMenus.front().get(), bRestoreTexts);
}

CImageList* CVxBitmapMenuOrganizer::BuildToolBarList(CToolBar* pBar, LPCSTR name, BOOL bSizeCommandMap)
{
    HIMAGELIST normal = reinterpret_cast<HIMAGELIST>(pBar->SendMessage(TB_GETIMAGELIST));
    if (!normal)
        return nullptr;
    HIMAGELIST disabled = reinterpret_cast<HIMAGELIST>(pBar->SendMessage(TB_GETDISABLEDIMAGELIST));
    std::unique_ptr<CImageList> list(new CImageList);
    // A duplicate is used because the disabled images are appended below, which must not alter the
    // tool bar's own list.
    list->m_hImageList = ::ImageList_Duplicate(normal);
    if (!list->m_hImageList)
        return nullptr;
    // Taken before anything is appended, since it is the offset of the disabled images. With 10
    // normal images, a button with image 3 draws image 3 when enabled and 13 when disabled.
    int normalCount = list->GetImageCount();
    int disabledCount = disabled ? ::ImageList_GetImageCount(disabled) : 0;
    for (int i = 0; i < disabledCount; ++i)
    {
        HICON icon = ::ImageList_GetIcon(disabled, i, ILD_NORMAL);
        if (!icon)
            continue;
        ::ImageList_AddIcon(list->m_hImageList, icon);
        ::DestroyIcon(icon);
    }
    CImageList* built = list.get();
    // A list that held the name before stays while commands still draw from it and goes as soon
    // as none does (at the latest with the next reset).
    m_toolBarLists.push_back(std::move(list));
    m_imageLists[name] = built;

    int count = pBar->GetCount();
    if (bSizeCommandMap && m_commandImages.IsEmpty() && count > 0)
        m_commandImages.InitHashTable(static_cast<UINT>(count));
    for (int i = 0; i < count; ++i)
    {
        TBBUTTON button = {};
        // Separators are passed over: they carry no command, and their iBitmap is a width instead
        // of an image index.
        if (!pBar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
            (button.fsStyle & TBSTYLE_SEP))
            continue;
        DWORD id = static_cast<DWORD>(button.idCommand);
        COXImageInfo* earlier = nullptr;
        // When two buttons share a command the later one wins, and the entry it replaces is freed
        // here.
        if (m_commandImages.Lookup(id, earlier))
            delete earlier;
        m_commandImages[id] =
            new COXImageInfo(built, button.iBitmap, FALSE, disabled ? normalCount + button.iBitmap : -1);
    }
    // Has to follow the loop, because only then do the replaced entries no longer point to an
    // older list.
    ReleaseUnusedLists();
    return built;
}

void CVxBitmapMenuOrganizer::ReleaseUnusedLists()
{
    // A list is in use while a name or a command entry points to it. The default list may turn up
    // here as well, but it is not in m_toolBarLists and so is never erased.
    std::vector<const CImageList*> used;
    for (const auto& named : m_imageLists)
        used.push_back(named.second);
    POSITION pos = m_commandImages.GetStartPosition();
    while (pos)
    {
        DWORD id = 0;
        COXImageInfo* info = nullptr;
        m_commandImages.GetNextAssoc(pos, id, info);
        used.push_back(info->GetImageList());
    }
    m_toolBarLists.erase(std::remove_if(m_toolBarLists.begin(), m_toolBarLists.end(),
                                        [&used](const std::unique_ptr<CImageList>& list) {
                                            return std::find(used.begin(), used.end(), list.get()) == used.end();
                                        }),
                         m_toolBarLists.end());
}

BOOL CVxBitmapMenuOrganizer::SetToolBarImages(SECToolBar* pBar, BOOL bAdd)
{
    if (!m_pFrame)
        return FALSE;
    // When adding, earlier entries stay and the new list takes over the name "1"; the old list
    // lives on while commands still point to it.
    if (!bAdd)
        ResetImages(TRUE);
    if (pBar)
        BuildToolBarList(pBar, "1", TRUE);
    return TRUE;
}

BOOL CVxBitmapMenuOrganizer::SetToolBarImages(CToolBar* pBar)
{
    if (!m_pFrame)
        return FALSE;
    ResetImages(TRUE);
    // A null bar just leaves the organizer without tool-bar images.
    if (pBar)
        BuildToolBarList(pBar, "1", TRUE);
    return TRUE;
}

BOOL CVxBitmapMenuOrganizer::AutoSetToolBarImages()
{
    if (!m_pFrame)
        return FALSE;
    ResetImages(TRUE);
    int number = 0;
    // Only tool bars advance the number: a status bar followed by two tool bars gives the lists
    // "1" and "2".
    for (CControlBar* bar : m_pFrame->GetControlBars())
    {
        if (CToolBar* toolBar = dynamic_cast<CToolBar*>(bar))
        {
            char name[16];
            wsprintfA(name, "%d", ++number);
            BuildToolBarList(toolBar, name, FALSE);
        }
    }
    return TRUE;
}

COXImageInfo* CVxBitmapMenuOrganizer::GetCommandImage(DWORD id) const
{
    COXImageInfo* info = nullptr;
    return m_commandImages.Lookup(id, info) ? info : nullptr;
}

CImageList* CVxBitmapMenuOrganizer::GetImageList(LPCSTR name) const
{
    auto found = m_imageLists.find(name);
    return found != m_imageLists.end() ? found->second : nullptr;
}

// The command's image, or a new check-mark image under the command's key.
COXImageInfo* CVxBitmapMenuOrganizer::ImageFor(DWORD id)
{
    if (COXImageInfo* info = GetCommandImage(id))
        return info;
    // The entry made here is found by GetCommandImage from now on, until a tool bar with the same
    // command replaces it or the images are reset.
    m_imageLists[ImageKey(id)] = &m_defaultImages;
    COXImageInfo* info = new COXImageInfo(&m_defaultImages, 0, TRUE, -1);
    m_commandImages[id] = info;
    return info;
}
