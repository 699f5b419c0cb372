/*
 * Shows a small tool-tip-like popup above a slider's thumb. EnableFor creates or destroys the
 * window together with a timer on the slider; ShowAbove then computes the place and passes it to
 * SetTip, which calls Update only when the rectangle or text differs from the stored one. Update
 * moves the window, repaints what it uncovered and sets the window text, which OnPaint reads back
 * to draw. LoadStyle supplies the pen, brush, colour and font, at creation and again when system
 * settings change.
 */
#include "CVxScrollTip.h"

#include <commctrl.h>

#include "DeviceContexts.h"

namespace {

const char kClassName[] = "KVScrollTipClass";

// Repaints rect (screen coordinates) in the top-level window that holds point.
HWND RedrawTopLevelAt(POINT point, const RECT& rect)
{
    HWND under = ::WindowFromPoint(point);
    if (!under)
        return nullptr;
    HWND top = ::GetAncestor(under, GA_ROOT);
    // RedrawWindow expects client coordinates of the window it repaints, so the screen rectangle
    // is converted in a copy.
    RECT local = rect;
    ::MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&local), 2);
    ::RedrawWindow(top, &local, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return top;
}

} // namespace

BEGIN_MESSAGE_MAP(CVxScrollTip, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
END_MESSAGE_MAP()

CVxScrollTip::~CVxScrollTip()
{
    DestroyWindow();
}

BOOL CVxScrollTip::Create(CWnd* pOwner)
{
    if (!RegisterFrameworkClass(kClassName, CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW))
        return FALSE;
    if (!CreateEx(0, kClassName, "", WS_POPUP, 0, 0, 0, 0, pOwner ? pOwner->m_hWnd : nullptr, nullptr))
        return FALSE;
    LoadStyle();
    return TRUE;
}

BOOL CVxScrollTip::EnableFor(CWnd* pSlider, BOOL bEnable, UINT_PTR nTimerID, UINT_PTR& nTimer)
{
    if (bEnable)
    {
        // Enabling twice is harmless: an existing window keeps its timer. The timer starts only
        // after the window was made, and nTimer is 0 while none runs.
        if (!m_hWnd)
        {
            if (!Create(pSlider))
                return FALSE;
            nTimer = pSlider->SetTimer(nTimerID, 100);
        }
        return TRUE;
    }
    if (m_hWnd)
        DestroyWindow();
    if (nTimer)
    {
        pSlider->KillTimer(nTimer);
        nTimer = 0;
    }
    return TRUE;
}

void CVxScrollTip::ShowAbove(CWnd* pSlider, const RECT& thumb, const char* lpszText)
{
    const CSize size = MeasureText(lpszText);
    CRect onScreen = thumb;
    pSlider->ClientToScreen(&onScreen);
    CRect client;
    pSlider->GetClientRect(&client);
    pSlider->ClientToScreen(&client);
    CRect place;
    // The tip is centred on the thumb: a thumb from 100 to 110 and a text 40 wide give 105 - 20 =
    // 85 to 125. Its bottom edge touches the top of the slider's client area.
    place.left = onScreen.left + onScreen.Width() / 2 - size.cx / 2;
    place.right = place.left + size.cx;
    place.bottom = client.top;
    place.top = client.top - size.cy;
    SetTip(place, lpszText);
    Show(TRUE);
}

void CVxScrollTip::LoadStyle()
{
    // The old objects are deleted first because this runs again on every settings change and would
    // otherwise leak them.
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWFRAME));
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(::GetSysColor(COLOR_INFOBK));
    m_textColor = ::GetSysColor(COLOR_INFOTEXT);
    m_font.DeleteObject();
    // The tool tips' own font, taken from a throw-away tool-tip control.
    HWND probe = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (probe)
    {
        // This font belongs to the probe, so its description is copied into a font of our own
        // before the probe is destroyed.
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(probe, WM_GETFONT, 0, 0));
        LOGFONTA logFont = {};
        if (font && ::GetObjectA(font, sizeof logFont, &logFont))
            m_font.CreateFontIndirect(&logFont);
        ::DestroyWindow(probe);
    }
    if (!m_font.m_hObject)
    {
        LOGFONTA logFont = {};
        logFont.lfHeight = -11;
        logFont.lfWeight = FW_NORMAL;
        lstrcpyA(logFont.lfFaceName, "MS Sans Serif");
        m_font.CreateFontIndirect(&logFont);
    }
    if (m_hWnd)
    {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
        CString text;
        GetWindowText(text);
        SetWindowText(text);
    }
}

LRESULT CVxScrollTip::OnSettingChange(WPARAM, LPARAM)
{
    LRESULT result = Default();
    LoadStyle();
    return result;
}

void CVxScrollTip::Show(BOOL bShow)
{
    if (bShow)
    {
        // Shown without activation, so that the slider keeps the focus while it is being dragged.
        ShowWindow(SW_SHOWNA);
    }
    else
    {
        ::SetRectEmpty(&m_rect);
        // Hiding also clears the stored rectangle and text, so the next SetTip sees a difference
        // and shows the tip even at the same place.
        ShowWindow(SW_HIDE);
        m_text.Empty();
    }
    m_bVisible = bShow;
}

CSize CVxScrollTip::MeasureText(const char* lpszText)
{
    SIZE size = {0, 0};
    HDC dc = ::GetDC(m_hWnd);
    if (dc)
    {
        ::GetTextExtentPoint32A(dc, lpszText, lstrlenA(lpszText), &size);
        ::ReleaseDC(m_hWnd, dc);
    }
    return CSize(size.cx, size.cy);
}

void CVxScrollTip::SetTip(const RECT& rect, const char* lpszText)
{
    if (!::EqualRect(&rect, &m_rect))
    {
        m_rect = rect;
        m_bRectChanged = TRUE;
    }
    if (m_text != lpszText)
    {
        m_text = lpszText;
        m_bTextChanged = TRUE;
    }
    if (m_bRectChanged || m_bTextChanged)
        Update();
}

void CVxScrollTip::Update()
{
    BOOL changed = m_bRectChanged || m_bTextChanged;
    if (m_bRectChanged)
    {
        // The old place must be read before the window moves. Moving from 100..140 to 110..150 at
        // the same height uncovers the strip 100..110; an old place fully covered by the new one
        // leaves nothing to repaint.
        CRect current;
        GetWindowRect(&current);
        CRect uncovered;
        if (!::SubtractRect(&uncovered, &current, &m_rect))
            ::SetRectEmpty(&uncovered);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), SWP_NOACTIVATE);
        if (m_bRedrawBeneath)
            RedrawBeneath(uncovered);
    }
    if (m_bTextChanged)
        SetWindowText(m_text);
    if (!IsWindowVisible())
    {
        ShowWindow(SW_SHOWNA);
        m_bVisible = TRUE;
    }
    if (changed)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASENOW | RDW_UPDATENOW);
    m_bRectChanged = FALSE;
    m_bTextChanged = FALSE;
}

void CVxScrollTip::RedrawBeneath(const RECT& rect)
{
    if (::IsRectEmpty(&rect))
        return;
    POINT topLeft = {rect.left, rect.top};
    // Right and bottom edges lie outside a rectangle: for 100..110 the last pixel is 109.
    POINT bottomRight = {rect.right - 1, rect.bottom - 1};
    HWND first = RedrawTopLevelAt(topLeft, rect);
    HWND second = ::WindowFromPoint(bottomRight);
    // The second corner is repainted only if it lies over another top-level window than the first.
    if (second && ::GetAncestor(second, GA_ROOT) != first)
        RedrawTopLevelAt(bottomRight, rect);
}

void CVxScrollTip::OnPaint()
{
    CPaintDC dc(this);
    CRect area = m_rect;
    ScreenToClient(&area);
    // The previous objects are selected back at the end, because a GDI object must not be deleted
    // while a device context still holds it.
    HGDIOBJ oldPen = ::SelectObject(dc, m_pen.m_hObject);
    HGDIOBJ oldBrush = ::SelectObject(dc, m_brush.m_hObject);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font.m_hObject);
    ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
    ::SetTextColor(dc, m_textColor);
    ::SetBkMode(dc, TRANSPARENT);
    CString text;
    GetWindowText(text);
    ::DrawTextA(dc, text, text.GetLength(), &area, DT_CENTER);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
}
