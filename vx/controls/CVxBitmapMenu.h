// An owner-drawn popup menu: each item shows its image in a framed button column, its text and
// its accelerator text in a right column; separators are etched lines, items that recently-used
// mode hides (shown because the menu was expanded) lie in a dithered band, and the expand item is
// a down-pointing arrow. The bitmap menu organizer wraps every popup of its frame in one of these,
// converts its items and restores and deletes it again.
//
// A menu being edited (customizing) keeps a selected item and an insertion mark and tells its
// customize target about each step through WM_NOTIFY; the target may take a step over.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CMenu.h"
#include "CRect.h"
#include "CString.h"

class CCmdTarget;
class COXItemInfo;

// The WM_NOTIFY record of a customization step.
struct VXNMBITMAPMENU
{
    NMHDR hdr;   // hwndFrom: the window showing the menu (or null); idFrom: the target's id
    int nAction; // one of the CVxBitmapMenu::Action values
};

class CVxBitmapMenu : public CMenu
{
public:
    enum
    {
        NotifyCode = 32939,
        ExpandItemId = 0xFF56,
    };
    enum Action
    {
        SelectionChanged = 32988,
        InsertMarkChanged = 32991,
        CustomizeDelete = 32999,
        CustomizeAppearance = 33000,
        CustomizeSeparatorBefore = 33001,
        CustomizeSeparatorAfter = 33002,
        CustomizeRecentlyUsed = 33003,
    };

    // What one item's drawing needs, filled step by step.
    struct ItemDraw
    {
        HDC hDC;
        CRect rect;   // the whole item
        CRect image;  // the picture (empty for items without one)
        CRect button; // the picture grown by two on every side
        CRect text;
        CRect accelerator;
        UINT state; // ODS_* bits
        COXItemInfo* info;
        int position;
        BOOL ownImage;   // the item has a picture of its own (not the check mark)
        BOOL rarelyUsed; // hidden by recently-used mode, shown because the menu was expanded
        BOOL topEdge;
        BOOL bottomEdge;
    };

    CVxBitmapMenu();
    ~CVxBitmapMenu() override;

    // Mnemonic character (lower case) -> item position; filled by the organizer's conversion.
    std::map<char, int> m_mnemonics;
    // Measures of the widest image, text and accelerator, and the text height.
    int m_nImageWidth = 0;
    int m_nTextHeight = 0;
    int m_nAcceleratorWidth = 0;
    int m_nTextWidth = 0;

    // Takes ownership of the item data.
    void AddItemInfo(COXItemInfo* pItemInfo);
    BOOL OwnsItemInfo(ULONG_PTR itemData) const;
    // The four maxima from the items and the system menu font.
    void CalcExtents();
    void UpdateCommandUI(CCmdTarget* pTarget, UINT nIndex, BOOL bWindowMenu);
    // The position under pt.y (menu client coordinates), -1 when below the last item; *pBefore
    // tells whether pt lies in the item's upper half.
    int HitTestItem(POINT pt, BOOL* pBefore = nullptr);
    LRESULT NotifyCustomize(int nAction);
    void Refresh();
    int SetSelectedItem(int nPosition);
    int GetSelectedItem() const { return m_nSelectedItem; }
    int SetInsertMark(int nPosition);
    int GetInsertMark() const { return m_nInsertMark; }
    void SetCustomizing(BOOL bCustomizing) { m_bCustomizing = bCustomizing; }
    void SetCustomizeDisplay(BOOL bDisplay) { m_bCustomizeDisplay = bDisplay; }
    void SetCustomizeTarget(HWND hTarget) { m_hCustomizeTarget = hTarget; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    virtual BOOL IsCustomizing() const { return m_bCustomizing; }
    virtual BOOL ShowCustomizePopup(int nPosition, int x, int y);
    virtual CWnd* GetPopupWnd() const { return m_pPopupWnd; }
    virtual void DistributeSpace(ItemDraw& item);
    virtual void DrawBackground(const ItemDraw& item);
    virtual void DrawButton(const ItemDraw& item);
    virtual void DrawImage(const ItemDraw& item);
    virtual void DrawItemText(const ItemDraw& item);
    virtual void DrawSeparator(const ItemDraw& item);
    virtual void DrawSelection(const ItemDraw& item);
    virtual void DrawInsertMark(const ItemDraw& item, BOOL bBefore);
    virtual void DrawSubmenuItem(const ItemDraw& item);
    virtual void DrawExpandItem(const ItemDraw& item);
    // Reads dropped item records from *pCursor (never at or past end) into hMenu at nPosition.
    // FALSE when the records are cut short; what was read before stays inserted.
    virtual BOOL InsertItems(const BYTE** pCursor, const BYTE* end, HMENU hMenu, int nPosition);
    virtual void OnCustomizeDelete();
    virtual void OnCustomizeAppearance();
    virtual void OnCustomizeSeparatorBefore();
    virtual void OnCustomizeSeparatorAfter();
    virtual void OnCustomizeRecentlyUsed();

private:
    std::vector<std::unique_ptr<COXItemInfo>> m_itemInfos;
    BOOL m_bCustomizing = FALSE;
    int m_nSelectedItem = -1;
    BOOL m_bCustomizeDisplay = FALSE;
    HWND m_hCustomizeTarget = nullptr;
    CWnd* m_pPopupWnd = nullptr; // supplied by a customization window; none here
    int m_nInsertMark = -1;

    int FindPosition(ULONG_PTR itemData) const;
    void DrawMarlett(HDC hDC, const CRect& rect, LPCSTR glyph, COLORREF colour) const;
    void FillChecker(HDC hDC, const CRect& rect) const;
};
