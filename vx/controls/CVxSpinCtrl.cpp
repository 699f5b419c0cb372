/*
 * Paints and drives a pair of spin buttons with an optional zone between them that changes the
 * value by dragging. Layout() cuts the window's length at m1 and m2, and m_nPressed records what
 * is held: 0 nothing, 1 or 2 a button, 3 the drag zone. A held button steps through a timer, while
 * a drag turns the pointer's distance from the press point into a value. The position itself lives
 * in the base control, and the release tells the parent if it has changed.
 */
#include "CVxSpinCtrl.h"

#include <commctrl.h>

#include "CWinApp.h"
#include "DeviceContexts.h"
#include "VxControlNotify.h"

BEGIN_MESSAGE_MAP(CVxSpinCtrl, CSpinButtonCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
END_MESSAGE_MAP()

CVxSpinCtrl::CVxSpinCtrl(BOOL bDragZone) : m_bDragZone(bDragZone)
{
}

CVxSpinCtrl::~CVxSpinCtrl()
{
    if (m_hWnd && ::GetCapture() == m_hWnd)
    {
        // ReleaseCapture calls back with WM_CAPTURECHANGED; the flag keeps OnCaptureChanged from
        // playing out a button release during destruction.
        m_bReleasing = true;
        ::ReleaseCapture();
    }
}

int CVxSpinCtrl::DragValue(int nDelta)
{
    // Works on a copy that carries the present mapping, so a mapping changed in mid-drag counts
    // from the next move on.
    vx::SpinDrag drag = m_drag;
    drag.mapping = m_nDragMapping;
    return drag.Value(nDelta);
}

void CVxSpinCtrl::SetPos(int nPos)
{
    SetPos32(nPos);
}

void CVxSpinCtrl::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    SetRange32(nMin, nMax);
}

void CVxSpinCtrl::GetRange(int* pMin, int* pMax)
{
    GetRange32(*pMin, *pMax);
}

void CVxSpinCtrl::Layout()
{
    // Size and style are read again before each paint, press and move, as no size message is
    // handled here.
    CRect client;
    GetClientRect(&client);
    m_cx = client.Width();
    m_cy = client.Height();
    m_bHorizontal = (GetStyle() & UDS_HORZ) != 0;
    m_zones = vx::SpinLayout(m_bHorizontal ? m_cx : m_cy, m_bDragZone != FALSE);
}

int CVxSpinCtrl::AxisOf(POINT screenPoint) const
{
    return m_bHorizontal ? screenPoint.x : screenPoint.y;
}

int CVxSpinCtrl::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    if (!SetTimer(kIdleTimer, 100))
        return -1;
    // The starting point for OnLButtonUp, which reports just a position that differs from the last
    // one reported.
    m_nLastReported = GetPos32();
    m_hDragCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_bHorizontal ? 801 : 802));
    return 0;
}

void CVxSpinCtrl::DrawArrow(HDC dc, int p0, int n, bool first)
{
    // The arrow comes as lines across the axis, drawn with whatever pen OnPaint has selected.
    int breadth = m_bHorizontal ? m_cy : m_cx;
    for (const vx::ArrowLine& line : vx::SpinArrow(breadth, p0, n, first))
    {
        if (m_bHorizontal)
        {
            ::MoveToEx(dc, line.along, line.from, nullptr);
            ::LineTo(dc, line.along, line.to);
        }
        else
        {
            ::MoveToEx(dc, line.from, line.along, nullptr);
            ::LineTo(dc, line.to, line.along);
        }
    }
}

void CVxSpinCtrl::OnPaint()
{
    CPaintDC paint(this);
    Layout();
    HDC dc = paint.GetSafeHdc();
    BOOL enabled = IsWindowEnabled();
    UINT inactive = enabled ? 0 : DFCS_INACTIVE;
    int length = m_bHorizontal ? m_cx : m_cy;
    // Turns a stretch of the axis into a rectangle over the full breadth: in a vertical control 20
    // wide, 0 to 12 gives (0, 0, 20, 12).
    auto part = [this](int from, int to) {
        return m_bHorizontal ? CRect(from, 0, to, m_cy) : CRect(0, from, m_cx, to);
    };
    CRect first = part(0, m_zones.m1);
    CRect middle = part(m_zones.m1, m_zones.m2);
    CRect second = part(m_zones.m2, length);
    bool dragging = m_nPressed == 3;
    ::DrawFrameControl(dc, &first, DFC_BUTTON,
                       DFCS_BUTTONPUSH | inactive | (m_nPressed == 1 || dragging ? DFCS_PUSHED : 0));
    ::DrawFrameControl(dc, &second, DFC_BUTTON,
                       DFCS_BUTTONPUSH | inactive | (m_nPressed == 2 || dragging ? DFCS_PUSHED : 0));
    // Under 4 pixels there is no room for a button frame, so the gap is filled with the face
    // colour at half strength, 240 becoming 120.
    if (m_zones.m2 - m_zones.m1 < 4)
    {
        COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        HBRUSH half = ::CreateSolidBrush(RGB(GetRValue(face) / 2, GetGValue(face) / 2, GetBValue(face) / 2));
        ::FillRect(dc, &middle, half);
        ::DeleteObject(half);
    }
    else
    {
        ::DrawFrameControl(dc, &middle, DFC_BUTTON, DFCS_BUTTONPUSH | inactive | (dragging ? DFCS_PUSHED : 0));
    }
    // An enabled control draws its arrows with the DC's own pen, so there is nothing to select or
    // delete.
    HPEN gray = enabled ? nullptr : ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = gray ? ::SelectObject(dc, gray) : nullptr;
    DrawArrow(dc, 0, m_zones.m1, true);
    DrawArrow(dc, m_zones.m2, length - m_zones.m2, false);
    if (gray)
    {
        ::SelectObject(dc, old);
        ::DeleteObject(gray);
    }
}

void CVxSpinCtrl::StartRepeat(int nDirection)
{
    // A fresh state makes each press begin at the first interval again, however fast the last one
    // ended.
    m_repeat = vx::SpinRepeat();
    m_nRepeatDirection = nDirection;
    m_nRepeatTimer = SetTimer(kRepeatTimer, vx::SpinRepeat::kFirstInterval);
}

void CVxSpinCtrl::StopRepeat()
{
    if (m_nRepeatTimer)
        KillTimer(kRepeatTimer);
    m_nRepeatTimer = 0;
    m_nRepeatDirection = 0;
}

void CVxSpinCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer)
    {
        Default();
        return;
    }
    // KillTimer does not remove a WM_TIMER already in the queue, so a late tick can arrive after
    // StopRepeat and must not step.
    if (m_nRepeatDirection == 0)
    {
        StopRepeat();
        return;
    }
    vx::SpinRepeat::Tick tick = m_repeat.OnTick();
    if (tick.step)
        SetPos(GetPos32() + (m_nRepeatDirection == 1 ? 1 : -1));
    // Setting the same timer number again replaces the running interval.
    if (tick.interval)
        SetTimer(kRepeatTimer, tick.interval);
}

void CVxSpinCtrl::OnLButtonDown(UINT, POINT point)
{
    Layout();
    VxNotifyParent(this, kFocusCode);
    int p = m_bHorizontal ? point.x : point.y;
    // The borders themselves belong to the middle: with m1 = 8 and m2 = 12, 7 is the first button,
    // 8 to 12 the drag zone and 13 the second.
    if (p < m_zones.m1)
    {
        m_nPressed = 1;
        StartRepeat(1);
    }
    else if (p > m_zones.m2)
    {
        m_nPressed = 2;
        StartRepeat(2);
    }
    else if (m_bDragZone)
    {
        m_nPressed = 3;
        if (m_hDragCursor)
            ::SetCursor(m_hDragCursor);
        int low = 0;
        int high = 0;
        GetRange32(low, high);
        POINT screen = point;
        ClientToScreen(&screen);
        m_nPressPoint = AxisOf(screen);
        // Position and range are taken once, at the press, and moves are measured from there and
        // not from the last move.
        m_drag = vx::SpinDrag{m_nDragMapping,
                              m_bHorizontal != FALSE,
                              m_nPressPoint,
                              ::GetSystemMetrics(m_bHorizontal ? SM_CXSCREEN : SM_CYSCREEN),
                              GetPos32(),
                              low,
                              high};
        ::SetCapture(m_hWnd);
    }
    RedrawWindow();
    VxNotifyParent(this, kPressedCode);
    // The base control must not see a press in the drag zone, where it would start handling the
    // mouse itself.
    if (m_nPressed != 3)
        Default();
}

void CVxSpinCtrl::OnMouseMove(UINT, POINT point)
{
    if (m_nPressed == 3 && m_nRepeatTimer == 0)
    {
        POINT screen = point;
        ClientToScreen(&screen);
        // Right or up raises the value: a press at y = 300 and a pointer at 280 give 20.
        int delta = m_bHorizontal ? AxisOf(screen) - m_nPressPoint : m_nPressPoint - AxisOf(screen);
        int value = DragValue(delta);
        SetPos(value);
        // The message has room for 16 bits, so 70000 arrives as 4464; a parent with a larger range
        // has to ask for the position.
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageA(parent, m_bHorizontal ? WM_HSCROLL : WM_VSCROLL,
                           MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(value)), 0);
    }
    Layout();
    int p = m_bHorizontal ? point.x : point.y;
    bool overMiddle = m_bDragZone && p >= m_zones.m1 && p <= m_zones.m2;
    if (m_hDragCursor && (m_nPressed == 3 || overMiddle))
        ::SetCursor(m_hDragCursor);
    VxNotifyParent(this, kMouseMoveCode);
    Default();
}

void CVxSpinCtrl::OnLButtonUp(UINT, POINT point)
{
    // Releasing the mouse below calls back (WM_CAPTURECHANGED) while this release is handled.
    bool outer = !m_bReleasing;
    m_bReleasing = true;
    StopRepeat();
    if (m_nPressed == 3)
    {
        DWORD now = ::GetTickCount();
        // Two drag-zone releases close together count as a double click: with a limit of 500 ms,
        // releases at 10000 and 10300 make the jump. The unsigned difference also holds when the
        // tick count wraps.
        if (now - m_dwLastRelease > ::GetDoubleClickTime())
        {
            m_dwLastRelease = now;
            POINT screen = point;
            ClientToScreen(&screen);
            int delta = m_bHorizontal ? AxisOf(screen) - m_nPressPoint : m_nPressPoint - AxisOf(screen);
            SetPos(DragValue(delta));
            m_drag = vx::SpinDrag{};
        }
        else
        {
            m_dwLastRelease = 0;
            int low = 0;
            int high = 0;
            GetRange32(low, high);
            SetPos(vx::SpinDoubleClickJump(GetPos32(), low, high));
        }
        m_nPressed = 0;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    m_nPressed = 0;
    RedrawWindow();
    int position = GetPos32();
    // A drag or repeat that ends where it began is not reported.
    if (position != m_nLastReported)
    {
        m_nLastReported = position;
        VxNotifyParent(this, kReleasedCode);
    }
    Default();
    // A nested call leaves the flag alone, so it stays set until the outermost release is done.
    if (outer)
        m_bReleasing = false;
}

LRESULT CVxSpinCtrl::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    if (m_bReleasing)
        return Default();
    // The capture was taken away: the drag ends as if the button went up.
    if (m_nPressed == 3)
        m_nPressed = 0;
    // The message carries the point (0, 0), but m_nPressed is no longer 3, so no value is worked
    // out from it; the repeat stops and a changed position is reported.
    SendMessage(WM_LBUTTONUP, 0, 0);
    SendMessage(WM_KILLFOCUS, static_cast<WPARAM>(lParam), 0);
    return Default();
}

LRESULT CVxSpinCtrl::OnSetFocus(WPARAM, LPARAM)
{
    VxNotifyParent(this, kFocusCode);
    return Default();
}
