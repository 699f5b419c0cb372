/*
 * Measures, draws and customizes an owner-drawn menu. CalcExtents stores the widest image, label
 * and accelerator and the text height; MeasureItem and DistributeSpace turn these shared extents
 * into item sizes and places, so it has to run first and again after items change. DrawItem
 * resolves one item, lays it out and calls the drawing steps, background first and marks last. The
 * customize commands act on the selected position: they notify a target window and edit the menu
 * only when the answer is zero. InsertItems adds stored records level by level.
 */
#include "CVxBitmapMenu.h"

#include <algorithm>
#include <cstddef>

#include "CBitmapMenuCmdUI.h"
#include "CFrameWnd.h"
#include "COXImageInfo.h"
#include "COXItemInfo.h"
#include "CVxBitmapMenuOrganizer.h"
#include "CWinApp.h"
#include "VxMenuRecords.h"

namespace {

// Layout of an item, left to right and top to bottom.
const int kImageGapLeft = 2;
const int kImageGapRight = 4;
const int kTextGapRight = 2; // only before an accelerator
const int kAcceleratorGapRight = 3;
const int kTextPadding = 4;
const int kImagePadding = 3;
const int kButtonFrame = 2;
const int kSeparatorHeight = 8;

// The system menu font is read with the structure of the older systems.
const UINT kNonClientMetricsSize = static_cast<UINT>(offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth));
// The system checks cbSize against the structure sizes it knows, so a shifted layout would make
// the font query fail.
static_assert(offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth) == 340, "the older metrics are 340 bytes");

// The framework's recent-file commands: never edited in place.
const UINT kFirstRecentFile = 57616;
const UINT kLastRecentFile = 57631;

// Measures with the font now selected in the DC, so a MenuFont must be alive for menu text.
// DT_CALCRECT draws nothing, and an ampersand prefix does not count towards the width.
CSize TextSize(HDC dc, const CString& text)
{
    RECT rect = {0, 0, 0, 0};
    ::DrawTextA(dc, text, text.GetLength(), &rect, DT_CALCRECT | DT_SINGLELINE);
    return CSize(rect.right - rect.left, rect.bottom - rect.top);
}

// The label and the accelerator of an item text.
void SplitText(const CString& text, CString& label, CString& accelerator)
{
    int tab = text.Find('\t');
    label = tab >= 0 ? text.Left(tab) : text;
    accelerator = tab >= 0 ? text.Mid(tab + 1) : CString();
}

// The menu font, selected into a DC for its lifetime.
class MenuFont
{
public:
    // When the metrics or the font cannot be had, the DC keeps its current font and the destructor
    // has nothing to undo.
    explicit MenuFont(HDC dc) : m_dc(dc)
    {
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = kNonClientMetricsSize;
        if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
            m_font = ::CreateFontIndirectA(&metrics.lfMenuFont);
        if (m_font)
            m_old = ::SelectObject(dc, m_font);
    }
    ~MenuFont()
    {
        // The old font goes back first: a font must not be deleted while it is selected in a DC.
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_font)
            ::DeleteObject(m_font);
    }
    // A copy would restore and delete the same font twice.
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The symbol font whose characters are the menu's arrows.
class MarlettFont
{
public:
    explicit MarlettFont(HDC dc) : m_dc(dc)
    {
        LOGFONTA font = {};
        font.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK);
        font.lfWeight = FW_NORMAL;
        // Asks for a symbol font; with a text character set the mapper could choose a font that
        // shows the plain digits.
        font.lfCharSet = SYMBOL_CHARSET;
        lstrcpyA(font.lfFaceName, "Marlett");
        m_font = ::CreateFontIndirectA(&font);
        if (m_font)
            m_old = ::SelectObject(dc, m_font);
    }
    ~MarlettFont()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_font)
            ::DeleteObject(m_font);
    }
    MarlettFont(const MarlettFont&) = delete;
    MarlettFont& operator=(const MarlettFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
};

void FillColour(HDC dc, const RECT& rect, int colour)
{
    ::FillRect(dc, &rect, ::GetSysColorBrush(colour));
}

COLORREF TextColour(UINT state)
{
    // Disabled wins over selected, so a greyed item stays grey under the highlight.
    if (state & ODS_DISABLED)
        return ::GetSysColor(COLOR_GRAYTEXT);
    return ::GetSysColor((state & ODS_SELECTED) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

} // namespace

CVxBitmapMenu::CVxBitmapMenu() = default;

CVxBitmapMenu::~CVxBitmapMenu() = default; // the base destroys a menu still attached

void CVxBitmapMenu::AddItemInfo(COXItemInfo* pItemInfo)
{
    // From here on OwnsItemInfo accepts this pointer as item data.
    m_itemInfos.emplace_back(pItemInfo);
}

// Guards the casts from item data to COXItemInfo. It compares addresses without following them, so
// data that some other code put on an item does no harm; zero is not owned.
BOOL CVxBitmapMenu::OwnsItemInfo(ULONG_PTR itemData) const
{
    return itemData && std::any_of(m_itemInfos.begin(), m_itemInfos.end(), [itemData](const auto& info) {
               return reinterpret_cast<ULONG_PTR>(info.get()) == itemData;
           });
}

// Gives the first item with this data, or -1. Items that share a value, such as 0, all lead to the
// first of them.
int CVxBitmapMenu::FindPosition(ULONG_PTR itemData) const
{
    int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        if (::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(i), TRUE, &info) && info.dwItemData == itemData)
            return i;
    }
    return -1;
}

void CVxBitmapMenu::CalcExtents()
{
    // Cleared before anything can fail, so without a DC the extents are zero and not those of
    // earlier items.
    m_nImageWidth = 0;
    m_nTextHeight = 0;
    m_nAcceleratorWidth = 0;
    m_nTextWidth = 0;
    CWnd* main = AfxGetMainWnd();
    HWND window = main ? main->m_hWnd : nullptr;
    HDC dc = ::GetDC(window);
    if (!dc)
        return;
    {
        // The inner block ends the font's life, and with it the selection, before the DC is
        // released.
        MenuFont font(dc);
        int count = ::GetMenuItemCount(m_hMenu);
        for (int i = 0; i < count; ++i)
        {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
            // Separators and items without item data of this menu do not widen the columns.
            if (!::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR) ||
                !OwnsItemInfo(info.dwItemData))
                continue;
            COXItemInfo* item = reinterpret_cast<COXItemInfo*>(info.dwItemData);
            if (COXImageInfo* image = item->GetImageInfo())
                m_nImageWidth = std::max<int>(m_nImageWidth, image->GetSize().cx);
            CString label;
            CString accelerator;
            SplitText(item->GetText(), label, accelerator);
            // A submenu item without an accelerator reserves the width of a "W" in that column,
            // where its arrow is drawn.
            if (item->GetText().Find('\t') < 0 && info.hSubMenu)
                accelerator = "W";
            m_nTextWidth = std::max<int>(m_nTextWidth, TextSize(dc, label).cx);
            if (!accelerator.IsEmpty())
                m_nAcceleratorWidth = std::max<int>(m_nAcceleratorWidth, TextSize(dc, accelerator).cx);
        }
        // One height serves all items, whatever letters they contain.
        m_nTextHeight = TextSize(dc, "A").cy;
    }
    ::ReleaseDC(window, dc);
}

void CVxBitmapMenu::MeasureItem(LPMEASUREITEMSTRUCT m)
{
    if (!m)
        return;
    // Identifier 0 stands for a separator, which has a fixed height and asks for no width.
    if (m->itemID == 0)
    {
        m->itemHeight = kSeparatorHeight;
        m->itemWidth = 0;
        return;
    }
    COXItemInfo* item = OwnsItemInfo(m->itemData) ? reinterpret_cast<COXItemInfo*>(m->itemData) : nullptr;
    // All items ask for the same width, which keeps the columns aligned. With an image width of
    // 16, text 80 and accelerator 40 it is 16 + 4 + 2 + 80 + 3 = 105, plus 40 + 2, so 147.
    int width = m_nImageWidth + kImageGapRight + kImageGapLeft + m_nTextWidth + kAcceleratorGapRight;
    if (m_nAcceleratorWidth > 0)
        width += m_nAcceleratorWidth + kTextGapRight;
    int imageHeight = 0;
    if (item && item->GetImageInfo())
        imageHeight = item->GetImageInfo()->GetSize().cy + kButtonFrame;
    m->itemWidth = static_cast<UINT>(width);
    // The taller of text and image decides: text 13 gives 17, an image of 16 gives 16 + 2 + 3 =
    // 21, so the item is 21 high.
    m->itemHeight = static_cast<UINT>(std::max(m_nTextHeight + kTextPadding, imageHeight + kImagePadding));
}

// Finds the item at a height counted from the top of the first item, by adding up what MeasureItem
// reports; x is not looked at. With heights 21 and 8, y = 25 passes the first item and hits the
// second, and as 25 is not below its middle, 21 + 4, pBefore becomes FALSE. Below the last item
// the result is -1 and pBefore stays as it was.
int CVxBitmapMenu::HitTestItem(POINT pt, BOOL* pBefore)
{
    int count = ::GetMenuItemCount(m_hMenu);
    int top = 0;
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
        ::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(i), TRUE, &info);
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        // MeasureItem knows a separator by identifier 0 alone, so it is passed that way.
        measure.itemID = (info.fType & MFT_SEPARATOR) ? 0 : info.wID;
        measure.itemData = info.dwItemData;
        MeasureItem(&measure);
        int bottom = top + static_cast<int>(measure.itemHeight);
        if (bottom >= pt.y)
        {
            if (pBefore)
                *pBefore = pt.y < top + static_cast<int>(measure.itemHeight) / 2;
            return i;
        }
        top = bottom;
    }
    return -1;
}

void CVxBitmapMenu::UpdateCommandUI(CCmdTarget* pTarget, UINT, BOOL bWindowMenu)
{
    if (bWindowMenu || !pTarget)
        return;
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(pTarget);
    CMenu* parent = nullptr;
    // A menu being tracked by the frame itself, such as a shortcut menu, hangs on no menu bar and
    // counts as its own parent.
    if (frame && frame->GetTrackingMenu() == m_hMenu)
        parent = this;
    else if (CWnd* window = dynamic_cast<CWnd*>(pTarget))
    {
        HWND top = window->m_hWnd ? ::GetAncestor(window->m_hWnd, GA_ROOT) : nullptr;
        HMENU root = top ? ::GetMenu(top) : nullptr;
        std::vector<HMENU> pending;
        if (root)
            pending.push_back(root);
        // Otherwise the menu bar of the top-level window is searched, submenu by submenu, for the
        // menu that contains this one. The list of pending menus takes the place of recursion; the
        // parent stays null when none contains it.
        while (!pending.empty() && !parent)
        {
            HMENU menu = pending.back();
            pending.pop_back();
            int count = ::GetMenuItemCount(menu);
            for (int i = 0; i < count && !parent; ++i)
            {
                HMENU sub = ::GetSubMenu(menu, i);
                if (sub == m_hMenu)
                    parent = CMenu::FromHandle(menu);
                else if (sub)
                    pending.push_back(sub);
            }
        }
    }
    // This command-UI type, not the plain one, keeps items owner-drawn when a handler sets a new
    // text.
    CBitmapMenuCmdUI state;
    state.UpdatePopup(this, parent, pTarget, frame ? frame->m_bAutoMenuEnable : FALSE);
}

// Places image, button, label and accelerator in the item. At left 0 with a 16-pixel image, the
// image covers 2 to 18, the button 0 to 20, and the label starts at 16 + 4 + 2 = 22. Without an
// image list the image and button rectangles stay empty.
void CVxBitmapMenu::DistributeSpace(ItemDraw& item)
{
    const CRect& r = item.rect;
    if (item.info && item.info->GetImageInfo() && item.info->GetImageInfo()->GetImageList())
    {
        SIZE size = item.info->GetImageInfo()->GetSize();
        int top = r.top + (r.Height() - size.cy) / 2;
        item.image = CRect(r.left + kImageGapLeft, top, r.left + kImageGapLeft + size.cx, top + size.cy);
        item.button = item.image;
        ::InflateRect(&item.button, kButtonFrame, kButtonFrame);
    }
    int textLeft = r.left + m_nImageWidth + kImageGapRight + kImageGapLeft;
    int textTop = r.top + (r.Height() - m_nTextHeight) / 2;
    item.text = CRect(textLeft, textTop, textLeft + m_nTextWidth, textTop + m_nTextHeight);
    const int acceleratorRight = r.right - kAcceleratorGapRight;
    item.accelerator =
        CRect(acceleratorRight - m_nAcceleratorWidth, textTop, acceleratorRight, textTop + m_nTextHeight);
    // Moves the accelerator half of the spare room towards the label. With the label ending at 102
    // and the accelerator at 157 to 197, the gap of 55 gives a shift of 27, so it ends up at 130
    // to 170.
    int shift = (item.accelerator.left - item.text.right) / 2;
    item.accelerator.OffsetRect(-shift, 0);
}

void CVxBitmapMenu::DrawItem(LPDRAWITEMSTRUCT d)
{
    if (!d || d->CtlType != ODT_MENU)
        return;
    ItemDraw item = {};
    item.hDC = d->hDC;
    item.rect = d->rcItem;
    item.state = d->itemState;
    item.info = OwnsItemInfo(d->itemData) ? reinterpret_cast<COXItemInfo*>(d->itemData) : nullptr;
    // The check mark that stands in for a missing picture does not count as the item's own image.
    item.ownImage = item.info && item.info->GetImageInfo() && !item.info->GetImageInfo()->IsDefault();
    // The item's own place; its data names it even where the menu window has margins.
    item.position = FindPosition(d->itemData);
    // Identifier 0 alone does not prove a separator, so the menu is asked as well.
    const BOOL separator = d->itemID == 0 && item.position >= 0 &&
                           (::GetMenuState(m_hMenu, static_cast<UINT>(item.position), MF_BYPOSITION) & MF_SEPARATOR);
    if (!separator)
        DistributeSpace(item);

    CVxBitmapMenuOrganizer* organizer = CVxBitmapMenuOrganizer::FindMainOrganizer();
    int count = ::GetMenuItemCount(m_hMenu);
    if (organizer && organizer->IsRecentlyUsedMode() && item.position >= 0 &&
        !organizer->IsRecentlyUsed(this, item.position))
    {
        item.rarelyUsed = TRUE;
        // An edge line is due only where a rarely used item borders on a recently used one, so a
        // run of them looks like one sunken block.
        item.topEdge = item.position > 0 && organizer->IsRecentlyUsed(this, item.position - 1);
        item.bottomEdge = item.position + 1 < count && organizer->IsRecentlyUsed(this, item.position + 1);
    }

    // The steps below change colours and modes in the DC; the matching restore hands it back as it
    // came.
    const int saved = ::SaveDC(item.hDC);
    if (separator)
        DrawSeparator(item);
    else if (item.position >= 0 && ::GetSubMenu(m_hMenu, item.position))
        DrawSubmenuItem(item);
    else
    {
        DrawBackground(item);
        DrawButton(item);
        DrawImage(item);
        if (d->itemID == ExpandItemId)
            DrawExpandItem(item);
        else
            DrawItemText(item);
    }
    // Selection and insert mark come after the content, or the background would paint over them.
    if (m_nSelectedItem >= 0 && m_nSelectedItem == item.position)
        DrawSelection(item);
    // A mark equal to the item count means behind the last item: with 5 items, mark 5 is drawn at
    // the bottom edge of item 4.
    if (m_nInsertMark >= 0 &&
        (m_nInsertMark == item.position || (m_nInsertMark == count && item.position == count - 1)))
        DrawInsertMark(item, m_nInsertMark < count);
    ::RestoreDC(item.hDC, saved);
}

void CVxBitmapMenu::FillChecker(HDC hDC, const CRect& rect) const
{
    // Alternating bits, shifted by one in each row, make a checkerboard of single pixels.
    static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH brush = bitmap ? ::CreatePatternBrush(bitmap) : nullptr;
    if (brush)
    {
        // A monochrome pattern brush takes its two colours from the DC: 0 bits use the text
        // colour, 1 bits the background colour. Both are put back for the drawing that follows.
        COLORREF oldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_MENU));
        COLORREF oldBack = ::SetBkColor(hDC, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::FillRect(hDC, &rect, brush);
        ::SetTextColor(hDC, oldText);
        ::SetBkColor(hDC, oldBack);
        ::DeleteObject(brush);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
}

void CVxBitmapMenu::DrawBackground(const ItemDraw& item)
{
    const BOOL selected = (item.state & ODS_SELECTED) != 0;
    const BOOL checked = (item.state & ODS_CHECKED) != 0;
    // An unselected rarely used item is chequered over its full area and needs no separate button
    // or label band.
    if (item.rarelyUsed && !selected)
    {
        FillChecker(item.hDC, item.rect);
        if (item.topEdge)
            FillColour(item.hDC, CRect(item.rect.left, item.rect.top, item.rect.right, item.rect.top + 1),
                       COLOR_BTNSHADOW);
        if (item.bottomEdge)
            FillColour(item.hDC, CRect(item.rect.left, item.rect.bottom - 1, item.rect.right, item.rect.bottom),
                       COLOR_BTNHIGHLIGHT);
        return;
    }
    // The button area is filled on its own: chequered when checked and unselected or when a rarely
    // used item has an image, highlighted when selected without an image or check, and in the menu
    // colour otherwise, so a picture keeps its normal ground under the highlight.
    if ((checked && !selected) || (item.rarelyUsed && item.ownImage))
        FillChecker(item.hDC, item.button);
    else if (selected && !checked && !item.ownImage)
        FillColour(item.hDC, item.button, COLOR_HIGHLIGHT);
    else
        FillColour(item.hDC, item.button, COLOR_MENU);
    // The label band must not cover the button. With image width 16 at left 0, an own image gives
    // 16 + 2 + 1 = 19, but the button ends at 20, so the band starts at 20; an unchecked item with
    // an empty button starts at 17.
    int k = checked ? 2 : (item.ownImage ? 1 : -1);
    int left = std::max<int>(item.button.right, item.rect.left + m_nImageWidth + kImageGapLeft + k);
    FillColour(item.hDC, CRect(left, item.rect.top, item.rect.right, item.rect.bottom - 1),
               selected ? COLOR_HIGHLIGHT : COLOR_MENU);
}

void CVxBitmapMenu::DrawButton(const ItemDraw& item)
{
    CRect button = item.button;
    // A check shows sunken even under the selection; only an enabled selected item with its own
    // image is raised.
    if (item.state & ODS_CHECKED)
        ::DrawEdge(item.hDC, &button, BDR_SUNKENOUTER, BF_RECT);
    else if ((item.state & ODS_SELECTED) && !(item.state & ODS_DISABLED) && item.ownImage)
        ::DrawEdge(item.hDC, &button, BDR_RAISEDINNER, BF_RECT);
}

void CVxBitmapMenu::DrawImage(const ItemDraw& item)
{
    COXImageInfo* image = item.info ? item.info->GetImageInfo() : nullptr;
    if (!image || !image->GetImageList() || (!item.ownImage && !(item.state & ODS_CHECKED)))
        return;
    int index = image->GetIndex();
    // Without a disabled picture the normal one is drawn.
    if ((item.state & ODS_DISABLED) && image->GetDisabledIndex() >= 0)
        index = image->GetDisabledIndex();
    ::ImageList_Draw(*image->GetImageList(), index, item.hDC, item.image.left, item.image.top, ILD_TRANSPARENT);
}

void CVxBitmapMenu::DrawItemText(const ItemDraw& item)
{
    if (!item.info)
        return;
    CString label;
    CString accelerator;
    SplitText(item.info->GetText(), label, accelerator);
    MenuFont font(item.hDC);
    ::SetTextColor(item.hDC, TextColour(item.state));
    ::SetBkMode(item.hDC, TRANSPARENT);
    UINT flags = DST_PREFIXTEXT;
    // The embossed disabled look is used only off the highlight; a selected disabled item gets
    // plain grey text.
    if ((item.state & ODS_DISABLED) && !(item.state & ODS_SELECTED))
        flags |= DSS_DISABLED;
    ::DrawStateA(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(label)), label.GetLength(),
                 item.text.left, item.text.top, item.text.Width(), item.text.Height(), flags);
    if (accelerator.IsEmpty())
        return;
    // Accelerators are right-aligned in their column: with the right edge at 170 and a width of
    // 30, the text starts at 140.
    CSize size = TextSize(item.hDC, accelerator);
    ::DrawStateA(item.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(accelerator)),
                 accelerator.GetLength(), item.accelerator.right - size.cx, item.accelerator.top, size.cx,
                 item.accelerator.Height(), flags);
}

void CVxBitmapMenu::DrawSeparator(const ItemDraw& item)
{
    CRect band = item.rect;
    ::InflateRect(&band, -2, -2);
    // A two-pixel groove in the middle: in an item 8 high the band is rows 2 to 6, so the shadow
    // is row 3 and the highlight row 4.
    int top = band.top + band.Height() / 2 - 1;
    FillColour(item.hDC, CRect(band.left, top, band.right, top + 1), COLOR_BTNSHADOW);
    FillColour(item.hDC, CRect(band.left, top + 1, band.right, top + 2), COLOR_BTNHIGHLIGHT);
}

void CVxBitmapMenu::DrawSelection(const ItemDraw& item)
{
    static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH brush = bitmap ? ::CreatePatternBrush(bitmap) : nullptr;
    if (brush)
    {
        // The frame is inverted through the pattern, so the strips must not overlap: a corner
        // inverted twice would come out unchanged. The side strips therefore leave out the 2 rows
        // at the top and bottom.
        HGDIOBJ old = ::SelectObject(item.hDC, brush);
        const CRect& r = item.rect;
        ::PatBlt(item.hDC, r.left, r.top, r.Width(), 2, PATINVERT);
        ::PatBlt(item.hDC, r.left, r.bottom - 2, r.Width(), 2, PATINVERT);
        ::PatBlt(item.hDC, r.left, r.top + 2, 2, r.Height() - 4, PATINVERT);
        ::PatBlt(item.hDC, r.right - 2, r.top + 2, 2, r.Height() - 4, PATINVERT);
        ::SelectObject(item.hDC, old);
        ::DeleteObject(brush);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
}

void CVxBitmapMenu::DrawInsertMark(const ItemDraw& item, BOOL bBefore)
{
    const int l = item.rect.left + 2;
    const int r = item.rect.right - 2;
    // The bar lies across the border between two items: for y = 21 it fills rows 20 and 21, and
    // its flared ends reach from 19 to 22.
    const int y = bBefore ? item.rect.top : item.rect.bottom;
    const POINT line[] = {{l, y - 2}, {l + 1, y - 1}, {r - 1, y - 1}, {r, y - 2}, {r, y + 1},
                          {r - 1, y}, {l + 1, y},     {l, y + 1},     {l, y - 2}};
    ::Polyline(item.hDC, line, static_cast<int>(sizeof line / sizeof line[0]));
}

void CVxBitmapMenu::DrawMarlett(HDC hDC, const CRect& rect, LPCSTR glyph, COLORREF colour) const
{
    MarlettFont font(hDC);
    ::SetTextColor(hDC, colour);
    ::SetBkMode(hDC, TRANSPARENT);
    RECT place = rect;
    ::DrawTextA(hDC, glyph, 1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws no button or image. The arrow is added only for the customize display, because in a real
// menu Windows draws it itself.
void CVxBitmapMenu::DrawSubmenuItem(const ItemDraw& item)
{
    DrawBackground(item);
    if (m_bCustomizeDisplay)
        DrawMarlett(item.hDC, item.accelerator, "8",
                    (item.state & ODS_DISABLED) ? ::GetSysColor(COLOR_BTNSHADOW) : TextColour(item.state));
    DrawItemText(item);
}

void CVxBitmapMenu::DrawExpandItem(const ItemDraw& item)
{
    DrawMarlett(item.hDC, item.rect, "6", TextColour(item.state));
}

LRESULT CVxBitmapMenu::NotifyCustomize(int nAction)
{
    // The target set for customizing comes first, the main window is the fallback. With no live
    // window the result is 0, which callers take as not handled and so do the edit themselves.
    HWND target = m_hCustomizeTarget;
    if (!target)
    {
        CWnd* main = AfxGetMainWnd();
        target = main ? main->m_hWnd : nullptr;
    }
    if (!target || !::IsWindow(target))
        return 0;
    VXNMBITMAPMENU notify = {};
    notify.hdr.hwndFrom = m_pPopupWnd ? m_pPopupWnd->m_hWnd : nullptr;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(target));
    notify.hdr.code = NotifyCode;
    notify.nAction = nAction;
    // The call waits for the answer, so the structure may live on the stack; the receiver must not
    // keep its address.
    return ::SendMessageA(target, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void CVxBitmapMenu::Refresh()
{
    // Conversion comes before the repaint, so the popup is redrawn from the converted items.
    if (CVxBitmapMenuOrganizer* organizer = CVxBitmapMenuOrganizer::FindMainOrganizer())
        organizer->ConvertMenu(this, FALSE);
    if (m_pPopupWnd)
        m_pPopupWnd->Invalidate();
}

int CVxBitmapMenu::SetSelectedItem(int nPosition)
{
    int former = m_nSelectedItem;
    m_nSelectedItem = nPosition;
    // Without a popup window the position is stored silently. With one, the target is told even
    // when the position is the same, while only a change repaints.
    if (!m_pPopupWnd)
        return former;
    if (former != nPosition)
        m_pPopupWnd->Invalidate();
    NotifyCustomize(SelectionChanged);
    return former;
}

int CVxBitmapMenu::SetInsertMark(int nPosition)
{
    int former = m_nInsertMark;
    m_nInsertMark = nPosition;
    // Unlike the selection, an unchanged mark tells nobody, and a changed one is reported even
    // without a popup window.
    if (former == nPosition)
        return former;
    if (m_pPopupWnd)
        m_pPopupWnd->Invalidate();
    NotifyCustomize(InsertMarkChanged);
    return former;
}

// Offers the commands for one item and returns TRUE once the popup was shown, whatever was picked.
// The OnCustomize methods work on the selected item, not on nPosition, so the caller has to select
// that position first.
BOOL CVxBitmapMenu::ShowCustomizePopup(int nPosition, int x, int y)
{
    int count = ::GetMenuItemCount(m_hMenu);
    if (nPosition < 0 || nPosition >= count)
        return FALSE;
    UINT id = ::GetMenuItemID(m_hMenu, nPosition);
    HMENU sub = ::GetSubMenu(m_hMenu, nPosition);
    // GetMenuItemID gives -1 for a submenu, which as an unsigned number is above the limit, so the
    // upper test applies only to items without one.
    if ((id >= kFirstRecentFile && id <= kLastRecentFile) || (!sub && id >= 0xFF00))
        return FALSE;
    const BOOL separator = (::GetMenuState(m_hMenu, static_cast<UINT>(nPosition), MF_BYPOSITION) & MF_SEPARATOR) != 0;
    auto isSeparator = [this](int position) {
        return (::GetMenuState(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
    };
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return FALSE;
    popup.AppendMenu(MF_STRING, CustomizeDelete, "Delete");
    if (!separator)
    {
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, CustomizeAppearance, "Appearance...");
        popup.AppendMenu(MF_SEPARATOR);
        CVxBitmapMenuOrganizer* organizer = CVxBitmapMenuOrganizer::FindMainOrganizer();
        if (organizer && organizer->IsRecentlyUsedMode())
        {
            popup.AppendMenu(MF_STRING | (organizer->IsRecentlyUsed(this, nPosition) ? MF_CHECKED : 0),
                             CustomizeRecentlyUsed, "Recently Used");
            popup.AppendMenu(MF_SEPARATOR);
        }
        // Greyed where a separator would be pointless: at the outer end of the menu or next to an
        // existing separator.
        popup.AppendMenu(MF_STRING | ((nPosition == 0 || isSeparator(nPosition - 1)) ? MF_GRAYED : 0),
                         CustomizeSeparatorBefore, "Put Separator Before");
        popup.AppendMenu(MF_STRING | ((nPosition + 1 >= count || isSeparator(nPosition + 1)) ? MF_GRAYED : 0),
                         CustomizeSeparatorAfter, "Put Separator After");
    }
    popup.TrackPopupMenu(TPM_RIGHTBUTTON, x, y, m_pPopupWnd);
    return TRUE;
}

void CVxBitmapMenu::OnCustomizeDelete()
{
    // The target is asked first; a nonzero answer means there is nothing left to do here.
    if (NotifyCustomize(CustomizeDelete) || m_nSelectedItem < 0)
        return;
    DeleteMenu(static_cast<UINT>(m_nSelectedItem), MF_BYPOSITION);
    // After the removal the old position names the next item or none, so the selection is dropped.
    SetSelectedItem(-1);
    Refresh();
}

void CVxBitmapMenu::OnCustomizeAppearance()
{
    // The answer is not needed: the menu has no edit of its own for this command.
    NotifyCustomize(CustomizeAppearance);
}

void CVxBitmapMenu::OnCustomizeSeparatorBefore()
{
    if (NotifyCustomize(CustomizeSeparatorBefore) || m_nSelectedItem < 0)
        return;
    InsertMenu(static_cast<UINT>(m_nSelectedItem), MF_BYPOSITION | MF_SEPARATOR);
    Refresh();
    // The new separator takes the selected position and pushes the item down: an item selected at
    // 3 is now at 4. The selection follows it.
    SetSelectedItem(m_nSelectedItem + 1);
}

void CVxBitmapMenu::OnCustomizeSeparatorAfter()
{
    if (NotifyCustomize(CustomizeSeparatorAfter) || m_nSelectedItem < 0)
        return;
    // Goes in below the selected item, whose position therefore stays right.
    InsertMenu(static_cast<UINT>(m_nSelectedItem + 1), MF_BYPOSITION | MF_SEPARATOR);
    Refresh();
}

void CVxBitmapMenu::OnCustomizeRecentlyUsed()
{
    if (NotifyCustomize(CustomizeRecentlyUsed) || m_nSelectedItem < 0)
        return;
    if (CVxBitmapMenuOrganizer* organizer = CVxBitmapMenuOrganizer::FindMainOrganizer())
    {
        // Toggles the state: a recently used item is hidden, a hidden one shown again.
        if (organizer->IsRecentlyUsed(this, m_nSelectedItem))
            organizer->HideItem(this, m_nSelectedItem);
        else
            organizer->ShowItem(this, m_nSelectedItem);
    }
    Refresh();
}

namespace {

// Inserts one level of records into hMenu from position on; each level is wrapped and converted
// by the organizer.
void InsertLevel(const std::vector<vx::MenuRecord>& records, HMENU hMenu, int position,
                 CVxBitmapMenuOrganizer* organizer)
{
    for (const vx::MenuRecord& record : records)
    {
        CString text = record.text.c_str();
        // A command without a stored text takes it from the string resource of its identifier,
        // using the part behind the newline: "Opens a file\nOpen" gives "Open".
        if (text.IsEmpty() && record.id != 0 && record.id != -1)
        {
            char resource[256] = "";
            ::LoadStringA(AfxGetResourceHandle(), static_cast<UINT>(record.id), resource, sizeof resource);
            text = resource;
            int newline = text.Find('\n');
            if (newline >= 0)
                text = text.Mid(newline + 1);
        }
        if (record.id == -1)
        {
            // The new submenu belongs to the menu it goes into and is destroyed with it.
            HMENU popup = ::CreatePopupMenu();
            // A submenu that cannot be made is skipped with its items, and position stays put, so
            // no gap arises.
            if (!popup)
                continue;
            if (!::InsertMenuA(hMenu, static_cast<UINT>(position), MF_POPUP | MF_BYPOSITION,
                               reinterpret_cast<UINT_PTR>(popup), text))
            {
                ::DestroyMenu(popup);
                // No menu took the popup, so it was destroyed here and would otherwise leak.
                continue;
            }
            InsertLevel(record.items, popup, 0, organizer);
        }
        else if (record.id == 0)
            ::InsertMenuA(hMenu, static_cast<UINT>(position), MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
        else
            ::InsertMenuA(hMenu, static_cast<UINT>(position), MF_STRING | MF_BYPOSITION,
                          static_cast<UINT_PTR>(static_cast<UINT>(record.id)), text);
        ++position;
    }
    // Runs once the level is filled, so inner levels are converted before the one that holds them.
    // A handle without a bitmap-menu object is first wrapped by the organizer; without an
    // organizer it stays a plain menu.
    CMenu* level = CMenu::FromHandle(hMenu);
    CVxBitmapMenu* menu = dynamic_cast<CVxBitmapMenu*>(level);
    if (!menu && organizer)
        menu = organizer->PreparePopup(level);
    if (menu)
        menu->Refresh();
}

} // namespace

BOOL CVxBitmapMenu::InsertItems(const BYTE** pCursor, const BYTE* end, HMENU hMenu, int nPosition)
{
    if (!pCursor || !*pCursor || !end)
        return FALSE;
    std::vector<vx::MenuRecord> records;
    BOOL complete = vx::ReadMenuRecords(*pCursor, end, records) ? TRUE : FALSE;
    // What was read goes in even when reading stopped early; FALSE then tells the caller that the
    // items may be incomplete.
    InsertLevel(records, hMenu, nPosition, CVxBitmapMenuOrganizer::FindMainOrganizer());
    return complete;
}
