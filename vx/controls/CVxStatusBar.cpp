/*
 * Draws the bar itself instead of leaving it to the common control. OnPaint fills an off-screen
 * bitmap, draws the border and then the content of the panes, adds the grip and copies the result
 * to the window in one blit. Pane rectangles, styles and texts come from the base class, colours
 * and font from this object. Background erasing is suppressed, as the blit covers the client area.
 */
#include "CVxStatusBar.h"

#include "CBitmap.h"
#include "CPen.h"
#include "CRect.h"
#include "DeviceContexts.h"

namespace {

// LineTo leaves out the end point (x1, y1).
void Line(HDC dc, int colorIndex, int x0, int y0, int x1, int y1)
{
    CPen pen(PS_SOLID, 1, ::GetSysColor(colorIndex));
    HGDIOBJ old = ::SelectObject(dc, pen.m_hObject);
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
    ::SelectObject(dc, old);
}

} // namespace

BEGIN_MESSAGE_MAP(CVxStatusBar, CStatusBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVxStatusBar::CVxStatusBar(COLORREF crBackground, COLORREF crText, COLORREF crDisabledText, CFont* pFont)
    : m_crBackground(crBackground), m_crText(crText), m_crDisabledText(crDisabledText), m_pFont(pFont)
{
}

CVxStatusBar::~CVxStatusBar()
{
    // The window goes before the font, because painting selects m_pFont.
    DestroyWindow();
    delete m_pFont;
}

BOOL CVxStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, BOOL bSizeGrip)
{
    m_bSizeGrip = bSizeGrip;
    // These CCS_ styles keep the common control from positioning or sizing itself and from drawing
    // a divider line.
    DWORD windowStyle = SplitStyle(dwStyle) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    if (bSizeGrip && pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME))
        windowStyle |= SBARS_SIZEGRIP;
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    return CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CVxStatusBar::OnEraseBkgnd(HDC)
{
    return TRUE;
}

void CVxStatusBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    // Without a buffer nothing is drawn, but CPaintDC still validates the update region, so the
    // paint message does not keep coming back.
    if (!memory.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(paint, client.Width(), client.Height()))
        return;
    HGDIOBJ old = memory.SelectObject(bitmap.m_hObject);
    ::FillRect(memory, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // Called without an array, SB_GETPARTS just returns the number of parts; the loop ends at the
    // smaller of that and the framework's pane count.
    int parts = static_cast<int>(SendMessage(SB_GETPARTS));
    for (int i = 0; i < parts && i < GetCount(); ++i)
    {
        // The first pane with an empty rectangle ends the loop, so panes after it are not drawn
        // either.
        if (!DrawPaneBorder(memory, i) || !DrawPaneContent(memory, i))
            break;
    }
    HWND parent = ::GetParent(m_hWnd);
    if (m_bSizeGrip && !(parent && ::IsZoomed(parent)))
        DrawSizeGrip(memory);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

BOOL CVxStatusBar::DrawPaneBorder(HDC dc, int nIndex)
{
    CRect rect;
    GetItemRect(nIndex, &rect);
    if (rect.IsRectEmpty())
        return FALSE;
    UINT style = GetPaneStyle(nIndex);
    // A borderless pane still returns TRUE, so that its content is drawn.
    if (style & SBPS_NOBORDERS)
        return TRUE;
    // One pixel shorter: the lower line lies in the pane's last row, clear of its content.
    rect.bottom -= 1;
    // Popped out: lit top-left, shaded bottom-right; sunken the other way round.
    int topLeft = (style & SBPS_POPOUT) ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    int bottomRight = (style & SBPS_POPOUT) ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    // For a pane from 0,0 to 100,20 bottom is now 19: the left line runs at x 0, the upper at y 0,
    // the lower at y 19 and the right at x 99.
    Line(dc, topLeft, rect.left, rect.bottom, rect.left, rect.top);
    Line(dc, topLeft, rect.left, rect.top, rect.right, rect.top);
    Line(dc, bottomRight, rect.left, rect.bottom, rect.right, rect.bottom);
    Line(dc, bottomRight, rect.right - 1, rect.bottom, rect.right - 1, rect.top);
    return TRUE;
}

BOOL CVxStatusBar::DrawPaneContent(HDC dc, int nIndex)
{
    CRect rect;
    GetItemRect(nIndex, &rect);
    if (rect.IsRectEmpty())
        return FALSE;
    ::InflateRect(&rect, -1, -1);
    // In the same example the inset fill covers x 1 to 98 and y 1 to 18, which leaves the border
    // lines intact.
    HBRUSH fill = ::CreateSolidBrush(m_crBackground);
    ::FillRect(dc, &rect, fill);
    ::DeleteObject(fill);
    // If both are null, the DC keeps its default font.
    HGDIOBJ font = m_pFont ? m_pFont->m_hObject : reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    ::SetTextColor(dc, (GetPaneStyle(nIndex) & SBPS_DISABLED) ? m_crDisabledText : m_crText);
    ::SetBkMode(dc, TRANSPARENT);
    rect.left += 1;
    CString text = GetPaneText(nIndex);
    ::DrawTextA(dc, text, text.GetLength(), &rect, 0);
    if (oldFont)
        ::SelectObject(dc, oldFont);
    return TRUE;
}

void CVxStatusBar::DrawSizeGrip(HDC dc)
{
    CRect window;
    GetWindowRect(&window);
    int right = window.Width();
    int bottom = window.Height();
    struct Stroke
    {
        int n;
        int color;
    };
    // A stroke runs diagonally from (right - n, bottom) to (right, bottom - n). Offsets 12, 8 and
    // 4 are left out, which separates the ridges. In a bar of 200 by 20 the first stroke goes from
    // 185,20 to 200,5.
    const Stroke strokes[] = {{15, COLOR_BTNHIGHLIGHT}, {14, COLOR_BTNSHADOW}, {13, COLOR_BTNSHADOW},
                              {11, COLOR_BTNHIGHLIGHT}, {10, COLOR_BTNSHADOW}, {9, COLOR_BTNSHADOW},
                              {7, COLOR_BTNHIGHLIGHT},  {6, COLOR_BTNSHADOW},  {5, COLOR_BTNSHADOW},
                              {3, COLOR_BTNHIGHLIGHT},  {2, COLOR_BTNSHADOW},  {1, COLOR_BTNSHADOW}};
    for (const Stroke& s : strokes)
        Line(dc, s.color, right - s.n, bottom, right, bottom - s.n);
}
