// The worklist view's drawing (custom item drawing, background, empty-list hint) and the thumbnail
// step that fills in missing pictures.
#include "CDC.h"
#include "CKeldraProjectThumbnailView.h"
#include "CWaitCursor.h"
#include "VxFileFunctions.h"

namespace {

const UINT kEmptyListFormat = DT_WORDBREAK | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
// The focus rectangle lies this far inside the icon rectangle.
const int kFocusInset = 5;
// Displays of this many bits per pixel or fewer draw pictures through the palette.
const int kPaletteDepth = 8;

// Re-entry through a message loop run while a picture is made does nothing.
bool g_steppingThumbnails = false;

class SteppingGuard
{
public:
    SteppingGuard() { g_steppingThumbnails = true; }
    ~SteppingGuard() { g_steppingThumbnails = false; }
    SteppingGuard(const SteppingGuard&) = delete;
    SteppingGuard& operator=(const SteppingGuard&) = delete;
};

} // namespace

void CKeldraProjectThumbnailView::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage)
    {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        draw->clrTextBk = ::GetSysColor(COLOR_WINDOW);
        *result = CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_ITEMPOSTPAINT:
    {
        const int index = static_cast<int>(draw->nmcd.dwItemSpec);
        if (!HasModel() || index < 0 || index >= GetModel()->GetCount())
            break;
        ItemDrawInfo info;
        GetItemDrawInfo(index, info);
        DrawItemFrame(draw->nmcd.hdc, index, info);
        DrawItemPicture(draw->nmcd.hdc, index, info);
        DrawItemFocus(draw->nmcd.hdc, index, info);
        break;
    }
    default:
        break;
    }
}

BOOL CKeldraProjectThumbnailView::HasFocus() const
{
    HWND focus = ::GetFocus();
    return focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
}

void CKeldraProjectThumbnailView::GetItemDrawInfo(int index, ItemDrawInfo& info)
{
    RECT icon = {};
    icon.left = LVIR_ICON;
    if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon)))
        icon = RECT{};
    info.icon = icon;
    info.selected = IsSelected(index);
    info.focused = HasFocus();
}

CRect CKeldraProjectThumbnailView::PictureRect(int index, const CRect& icon) const
{
    CSize size(kPlaceholderSize, kPlaceholderSize);
    RefPtr<CKeldraItemModel> item = GetModel()->GetItem(index);
    if (item->IsThumbnailValid() && !item->GetThumbnail()->IsEmpty())
        size = item->GetThumbnail()->GetSize();
    CRect picture(0, 0, size.cx, size.cy);
    FitRectKeepAspect(picture, icon, FALSE);
    return picture;
}

void CKeldraProjectThumbnailView::DrawItemFrame(HDC dc, int index, const ItemDrawInfo& info)
{
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, info.icon.left, info.icon.top, info.icon.right, info.icon.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);

    int colour = COLOR_WINDOW;
    if (info.selected)
        colour = info.focused ? COLOR_HIGHLIGHT : COLOR_INACTIVECAPTIONTEXT;
    CRect inner = info.icon;
    ::InflateRect(&inner, -1, -1);
    const int saved = ::SaveDC(dc);
    if (GetModel()->GetItem(index)->IsThumbnailValid())
    {
        CRect picture = PictureRect(index, info.icon);
        ::ExcludeClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
    }
    ::FillRect(dc, &inner, ::GetSysColorBrush(colour));
    ::RestoreDC(dc, saved);
}

void CKeldraProjectThumbnailView::DrawItemPicture(HDC dc, int index, const ItemDrawInfo& info)
{
    RefPtr<CKeldraItemModel> item = GetModel()->GetItem(index);
    const CRect picture = PictureRect(index, info.icon);
    if (!item->IsThumbnailValid())
    {
        m_thumbnailsMissing = TRUE;
        ::DrawIconEx(dc, picture.left, picture.top, m_placeholder, kPlaceholderSize, kPlaceholderSize, 0, nullptr,
                     DI_NORMAL);
        return;
    }
    CDC target;
    target.Attach(dc);
    HPALETTE oldPalette = nullptr;
    const bool palette = ::GetDeviceCaps(dc, BITSPIXEL) <= kPaletteDepth && m_palette.GetSafeHandle();
    if (palette)
    {
        oldPalette = target.SelectPalette(m_palette, FALSE);
        target.RealizePalette();
    }
    item->GetThumbnail()->Draw(&target, &picture, nullptr);
    if (palette)
        target.SelectPalette(oldPalette, FALSE);
    target.Detach();
}

void CKeldraProjectThumbnailView::DrawItemFocus(HDC dc, int, const ItemDrawInfo& info)
{
    if (!info.selected || !info.focused)
        return;
    CRect focus = info.icon;
    ::InflateRect(&focus, -kFocusInset, -kFocusInset);
    HPEN pen = ::CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    if (!pen)
        return;
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    const int oldMode = ::SetROP2(dc, R2_XORPEN);
    ::Rectangle(dc, focus.left, focus.top, focus.right, focus.bottom);
    ::SetROP2(dc, oldMode);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

BOOL CKeldraProjectThumbnailView::IconRect(int index, RECT& icon) const
{
    icon = RECT{};
    icon.left = LVIR_ICON;
    return ::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon)) != 0;
}

void CKeldraProjectThumbnailView::VisibleItems(const CRect& client, int& first, int& last) const
{
    const int count = GetItemCount();
    // The first item whose icon ends below the client's top.
    int low = 0;
    int high = count;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        RECT icon;
        if (IconRect(middle, icon) && icon.bottom > client.top)
            high = middle;
        else
            low = middle + 1;
    }
    first = low;
    // The first item whose icon starts at or below the client's bottom; the one before is the last.
    high = count;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        RECT icon;
        if (IconRect(middle, icon) && icon.top >= client.bottom)
            high = middle;
        else
            low = middle + 1;
    }
    last = low - 1;
}

BOOL CKeldraProjectThumbnailView::OnEraseBkgnd(HDC hDC)
{
    CRect client;
    GetClientRect(&client);
    const int saved = ::SaveDC(hDC);
    int first = 0;
    int last = -1;
    VisibleItems(client, first, last);
    for (int i = first; i <= last; ++i)
    {
        RECT icon;
        CRect visible;
        if (IconRect(i, icon) && ::IntersectRect(&visible, &icon, &client))
            ::ExcludeClipRect(hDC, icon.left, icon.top, icon.right, icon.bottom);
    }
    ::FillRect(hDC, &client, ::GetSysColorBrush(COLOR_WINDOW));
    ::RestoreDC(hDC, saved);
    return TRUE;
}

void CKeldraProjectThumbnailView::OnPaint()
{
    Default();
    if (GetItemCount() != 0)
        return;
    HDC dc = GetDC();
    if (!dc)
        return;
    DrawEmptyText(dc);
    ReleaseDC(dc);
}

void CKeldraProjectThumbnailView::DrawEmptyText(HDC dc)
{
    CRect client;
    GetClientRect(&client);
    const char* hint = Text(TextEmptyList);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    CRect text = client;
    ::DrawTextA(dc, hint, -1, &text, kEmptyListFormat | DT_CALCRECT);
    text.OffsetRect(client.left + (client.Width() - text.Width()) / 2 - text.left,
                    client.top + (client.Height() - text.Height()) / 2 - text.top);
    ::DrawTextA(dc, hint, -1, &text, kEmptyListFormat);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

void CKeldraProjectThumbnailView::StepThumbnails()
{
    if (g_steppingThumbnails || !m_thumbnailsMissing || GetItemCount() == 0 || !HasModel())
        return;
    SteppingGuard guard;
    try
    {
        // A recording keeps the disk and the processor: the pictures wait, the flag stays.
        if (IsCapturing())
            return;
        CKeldraProjectModel* model = GetModel();
        CRect client;
        GetClientRect(&client);
        int first = 0;
        int last = -1;
        VisibleItems(client, first, last);
        const int count = model->GetCount();
        for (int i = first; i <= last && i < count; ++i)
        {
            if (model->GetItem(i)->IsThumbnailValid())
                continue;
            RECT icon;
            CRect visible;
            if (!IconRect(i, icon) || !::IntersectRect(&visible, &icon, &client))
                continue;
            CWaitCursor wait;
            model->UpdateThumbnail(i);
            return;
        }
        m_thumbnailsMissing = FALSE;
    }
    catch (...)
    {
        // A picture that cannot be made now is tried again on a later tick.
    }
}
