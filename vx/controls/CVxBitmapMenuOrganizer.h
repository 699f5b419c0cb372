// Makes every drop-down menu of one frame window owner-drawn: each item gets the image of the
// tool-bar button with the same command (or a check mark), long texts are shortened, and in
// recently-used mode the items the user has not used stay hidden behind an expand item at the
// bottom of the menu until the user asks for the whole menu.
//
// The organizer subclasses the frame window and wraps each popup in a CVxBitmapMenu when it
// opens. Everything runs on the user-interface thread; the mouse and keyboard hooks it installs
// while a menu of the frame is open are thread hooks of that thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CArray.h"
#include "CImageList.h"
#include "CMap.h"
#include "CObject.h"
#include "COXImageInfo.h"
#include "CString.h"

class CArchive;
class CFrameWnd;
class CMenu;
class CToolBar;
class CVxBitmapMenu;
class CWnd;
class SECToolBar;

// An item that recently-used mode took out of a menu. The item information is the form without
// the item bitmap; dwTypeData is pointed at the text when the item goes back in.
struct _tagOXSAVEDMENUITEM
{
    int nPosition = -1;
    MENUITEMINFOA info = {};
    CString text;
};
typedef CArray<_tagOXSAVEDMENUITEM> COXArrSavedMenuItem;

// One open popup of the frame's menu loop.
struct _tagOXPOPUPMENUTRACE
{
    HMENU hMenu = nullptr;
    int nLeft = 0;
    int nTop = 0;
};

class CVxBitmapMenuOrganizer : public CObject
{
public:
    // The frame hears of a command that became recently used through this message.
    static const UINT WM_RECENTLY_USED_CHANGED = WM_APP + 342;

    CVxBitmapMenuOrganizer();
    ~CVxBitmapMenuOrganizer() override;
    CVxBitmapMenuOrganizer(const CVxBitmapMenuOrganizer&) = delete;
    CVxBitmapMenuOrganizer& operator=(const CVxBitmapMenuOrganizer&) = delete;

    BOOL AttachFrameWnd(CFrameWnd* pFrame);
    BOOL SubclassFrameWnd(CWnd* pWnd);
    CFrameWnd* DetachFrameWnd();
    CFrameWnd* GetFrameWnd() const { return m_pFrame; }
    static CVxBitmapMenuOrganizer* FindOrganizer(HWND hWnd);
    // The organizer of the application's main window, through which the bitmap menus find theirs.
    static CVxBitmapMenuOrganizer* FindMainOrganizer();

    // Drops every image list built from a tool bar and every command image, and restores every
    // wrapped menu.
    void ResetImages(BOOL bRestoreTexts);
    virtual BOOL SetToolBarImages(SECToolBar* pBar, BOOL bAdd);
    virtual BOOL SetToolBarImages(CToolBar* pBar);
    virtual BOOL AutoSetToolBarImages();
    // The image of a command (-1: items that open a submenu); null when it has none yet.
    COXImageInfo* GetCommandImage(DWORD id) const;
    // The image list entered under a name ("1", "2" ... for lists from tool bars).
    CImageList* GetImageList(LPCSTR name) const;
    CImageList* GetDefaultImageList() { return &m_defaultImages; }

    virtual void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bWindowMenu);
    virtual CVxBitmapMenu* PreparePopup(CMenu* pMenu);
    virtual LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    virtual BOOL OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Draws an item of a menu this organizer converted; FALSE for any other item. A window other
    // than the frame that tracks a converted popup (a tray icon's owner) hands its measure and
    // draw messages here, or the items stay unmeasured and blank.
    BOOL OnDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void ConvertMenu(CVxBitmapMenu* pMenu, BOOL bFresh);
    virtual void RestoreMenu(CMenu* pMenu, BOOL bRestoreTexts);

    BOOL IsRecentlyUsedMode() const { return m_bRecentlyUsed; }
    virtual BOOL SetRecentlyUsedMode(BOOL bRecentlyUsed);
    virtual BOOL HideCommand(UINT nID);
    virtual BOOL HidePopup(HMENU hPopup);
    virtual BOOL ShowCommand(UINT nID);
    virtual BOOL ShowPopup(HMENU hPopup);
    BOOL IsHiddenCommand(UINT nID) const;
    BOOL IsHiddenPopup(HMENU hPopup) const;
    BOOL IsRecentlyUsed(CMenu* pMenu, int nPosition) const;
    void HideItem(CVxBitmapMenu* pMenu, int nPosition);
    void ShowItem(CVxBitmapMenu* pMenu, int nPosition);

    virtual void SaveHiddenCommands(CArchive& ar);
    virtual void LoadHiddenCommands(CArchive& ar);
    virtual void SaveHiddenPopups(HMENU hRoot, CArchive& ar);
    virtual void LoadHiddenPopups(HMENU hRoot, CArchive& ar);

    BOOL IsCustomizing() const { return m_bCustomizing; }
    void SetCustomizing(BOOL bCustomizing, HWND hTarget)
    {
        m_bCustomizing = bCustomizing;
        m_hCustomizeTarget = hTarget;
    }
    // Whether the mouse and keyboard hooks are in place (they live while a frame menu is open).
    static BOOL AreHooksInstalled();

private:
    std::map<CString, CImageList*> m_imageLists;                      // by name; tool-bar lists owned below
    std::vector<std::unique_ptr<CImageList>> m_toolBarLists;          // every list built from a tool bar
    CMap<DWORD, DWORD, COXImageInfo*, COXImageInfo*> m_commandImages; // owned
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrameWnd = nullptr;
    WNDPROC m_pfnPrevious = nullptr;
    CImageList m_defaultImages;
    BOOL m_bCustomizing = FALSE;
    HWND m_hCustomizeTarget = nullptr;
    std::vector<std::unique_ptr<CVxBitmapMenu>> m_wrappedMenus; // in wrap order
    BOOL m_bRecentlyUsed = TRUE;
    CMap<int, int, int, int> m_hiddenCommands;
    std::map<HMENU, int> m_hiddenPopups;
    std::map<CVxBitmapMenu*, COXArrSavedMenuItem> m_savedItems;
    CArray<_tagOXPOPUPMENUTRACE> m_trace;
    BOOL m_bInMenuLoop = FALSE;
    int m_nOpenDepth = 0;
    std::map<HMENU, HWND> m_popupWindows;
    std::vector<HMENU> m_createdPopups;
    BOOL m_bExpandPending = FALSE;

    static LRESULT CALLBACK FrameWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateDefaultImages();
    CImageList* BuildToolBarList(CToolBar* pBar, LPCSTR name, BOOL bSizeCommandMap);
    COXImageInfo* ImageFor(DWORD id);
    void ReleaseUnusedLists();
    void ForgetWindow();
    void UpdatePopupDepth();
    void OnMenuSelect(HMENU hMenu);
    void OnMenuCommand(UINT nID);
    void Expand();
    // Posted to the frame when an expanded popup is to open again.
    static UINT ReopenMessage();
    // A popup of the organizer's own (a copy of a hidden submenu); destroyed with the organizer
    // unless it went back into a menu.
    HMENU CreatePopup();
    // A popup of the organizer's that now belongs to a menu.
    void ForgetCreatedPopup(HMENU hPopup);
    HMENU DuplicatePopup(HMENU hPopup);
    CVxBitmapMenu* FindWrapped(CMenu* pMenu) const;
    CVxBitmapMenu* WrapPopup(CMenu* pMenu, BOOL& bFresh);
    void SetCustomizeState(CVxBitmapMenu* pMenu);
    CVxBitmapMenu* FindMeasuredMenu(LPMEASUREITEMSTRUCT lpMeasureItemStruct) const;
    HWND PopupWindow(HMENU hMenu) const;
    BOOL MouseHook(UINT message, POINT pt);
    BOOL KeyboardHook(WPARAM key, LPARAM flags);
    static void InstallHooks();
    static void RemoveHooks();
};
