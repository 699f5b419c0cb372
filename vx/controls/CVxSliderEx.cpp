/*
 * Puts a custom look and mouse handling on a native track bar, which goes on holding the range,
 * position, selection and ticks and is asked for them by message. InitLayout measures the channel,
 * OnSize stretches it with the window, and Geometry() packs it with the live range into the object
 * that turns values into pixels and back. A press stores the part hit in m_nDragPart; moves under
 * capture go through DragTo, which changes the value, repaints the old and new places and tells
 * the parent. Painting fills a memory bitmap made afresh for each WM_PAINT. The value tip is fed
 * from the mouse handlers and watched by a timer.
 */
#include "CVxSliderEx.h"

#include <algorithm>

#include "CBrush.h"
#include "CPen.h"
#include "CVxExceptionKinds.h"
#include "DeviceContexts.h"
#include "VxControlNotify.h"

namespace {

RECT ToRect(const vx::Box& box)
{
    return RECT{box.left, box.top, box.right, box.bottom};
}

// LineTo leaves out the end point of a line, so the last point of the chain is not painted.
// Callers therefore pass an end one pixel beyond the last one they want; points must hold at least
// one entry.
void Segment(HDC dc, const POINT* points, int count)
{
    ::MoveToEx(dc, points[0].x, points[0].y, nullptr);
    for (int i = 1; i < count; ++i)
        ::LineTo(dc, points[i].x, points[i].y);
}

// The disabled thumb's 2 x 2 pattern: lit where x + y is odd, face where even.
HBITMAP MakeDisabledPattern(HDC dc)
{
    // Made from the caller's DC: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the two colours.
    HBITMAP pattern = ::CreateCompatibleBitmap(dc, 2, 2);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, pattern);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 2; ++x)
            ::SetPixel(memory, x, y, ::GetSysColor((x + y) % 2 ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // The caller owns the bitmap. It has been selected out of the memory DC, so it can be made
    // into a brush and deleted.
    return pattern;
}

} // namespace

BEGIN_MESSAGE_MAP(CVxSliderEx, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVxSliderEx::~CVxSliderEx()
{
    ReleaseBuffer();
    // Done while the object is still a CVxSliderEx, so WM_DESTROY reaches OnDestroy and finds the
    // members alive.
    DestroyWindow();
}

// ---- the track bar's own messages ----

LRESULT CVxSliderEx::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Needs a live window: without one the send fails and the numeric getters built on it read 0.
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

int CVxSliderEx::GetPos() const
{
    return static_cast<int>(Send(TBM_GETPOS));
}

void CVxSliderEx::SetPos(int nPos)
{
    // TRUE repaints the track bar, but m_rcThumb is not recomputed and the selection is not
    // applied as a limit; SetPosition does both.
    Send(TBM_SETPOS, TRUE, nPos);
}

void CVxSliderEx::VerifyPos()
{
    Send(TBM_SETPOS, FALSE, 0);
}

int CVxSliderEx::GetRangeMin() const
{
    return static_cast<int>(Send(TBM_GETRANGEMIN));
}

int CVxSliderEx::GetRangeMax() const
{
    return static_cast<int>(Send(TBM_GETRANGEMAX));
}

void CVxSliderEx::SetRangeMin(int nMin, BOOL bRedraw)
{
    Send(TBM_SETRANGEMIN, bRedraw, nMin);
}

void CVxSliderEx::SetRangeMax(int nMax, BOOL bRedraw)
{
    Send(TBM_SETRANGEMAX, bRedraw, nMax);
}

void CVxSliderEx::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    // The limits go as two messages, so for a moment the new minimum stands beside the old
    // maximum. The track bar pulls in a position that falls outside.
    SetRangeMin(nMin, bRedraw);
    SetRangeMax(nMax, bRedraw);
}

void CVxSliderEx::GetRange(int* pMin, int* pMax) const
{
    *pMin = GetRangeMin();
    *pMax = GetRangeMax();
}

void CVxSliderEx::GetSelection(int* pStart, int* pEnd) const
{
    *pStart = static_cast<int>(Send(TBM_GETSELSTART));
    *pEnd = static_cast<int>(Send(TBM_GETSELEND));
}

void CVxSliderEx::SetSelection(int nStart, int nEnd)
{
    // An inverted pair is dropped whole and the old selection stays, so (30, 20) changes nothing.
    // Equal ends pass and make an empty selection.
    if (nEnd < nStart)
        return;
    Send(TBM_SETSELSTART, FALSE, nStart);
    Send(TBM_SETSELEND, FALSE, nEnd);
}

void CVxSliderEx::ClearSel(BOOL bRedraw)
{
    Send(TBM_CLEARSEL, bRedraw);
}

int CVxSliderEx::GetLineSize() const
{
    return static_cast<int>(Send(TBM_GETLINESIZE));
}

int CVxSliderEx::SetLineSize(int nSize)
{
    // The track bar answers with the size it had before.
    return static_cast<int>(Send(TBM_SETLINESIZE, 0, nSize));
}

int CVxSliderEx::GetPageSize() const
{
    return static_cast<int>(Send(TBM_GETPAGESIZE));
}

int CVxSliderEx::SetPageSize(int nSize)
{
    return static_cast<int>(Send(TBM_SETPAGESIZE, 0, nSize));
}

UINT CVxSliderEx::GetNumTics() const
{
    // The count includes the ticks at both ends of the range.
    return static_cast<UINT>(Send(TBM_GETNUMTICS));
}

DWORD* CVxSliderEx::GetTicArray() const
{
    // The array is the track bar's own memory and must not be freed. It lacks the first and last
    // tick: when GetNumTics() gives 11, it holds 9 values.
    return reinterpret_cast<DWORD*>(Send(TBM_GETPTICS));
}

int CVxSliderEx::GetTic(int nTic) const
{
    return static_cast<int>(Send(TBM_GETTIC, static_cast<WPARAM>(nTic)));
}

int CVxSliderEx::GetTicPos(int nTic) const
{
    return static_cast<int>(Send(TBM_GETTICPOS, static_cast<WPARAM>(nTic)));
}

BOOL CVxSliderEx::SetTic(int nTic)
{
    return static_cast<BOOL>(Send(TBM_SETTIC, 0, nTic));
}

void CVxSliderEx::SetTicFreq(int nFreq)
{
    Send(TBM_SETTICFREQ, static_cast<WPARAM>(nFreq));
}

void CVxSliderEx::ClearTics(BOOL bRedraw)
{
    Send(TBM_CLEARTICS, bRedraw);
}

CWnd* CVxSliderEx::GetBuddy(BOOL fLocation) const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(Send(TBM_GETBUDDY, fLocation)));
}

CWnd* CVxSliderEx::SetBuddy(CWnd* pWndBuddy, BOOL fLocation)
{
    // A null pWndBuddy goes out as a null handle and takes the buddy away; the answer is the buddy
    // that side had before.
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        Send(TBM_SETBUDDY, fLocation, reinterpret_cast<LPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}

CToolTipCtrl* CVxSliderEx::GetToolTips() const
{
    // Null when the tool-tip window has no CToolTipCtrl object attached to its handle.
    return dynamic_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(Send(TBM_GETTOOLTIPS))));
}

void CVxSliderEx::SetToolTips(CToolTipCtrl* pWndTip)
{
    Send(TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip ? pWndTip->m_hWnd : nullptr));
}

int CVxSliderEx::SetTipSide(int nLocation)
{
    return static_cast<int>(Send(TBM_SETTIPSIDE, static_cast<WPARAM>(nLocation)));
}

void CVxSliderEx::GetChannelRect(LPRECT lprc) const
{
    // The track bar's own channel, from which InitLayout starts. GetChannelBounds gives the one
    // that is drawn and hit-tested here.
    Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc));
}

void CVxSliderEx::GetThumbRect(LPRECT lprc) const
{
    // The thumb where the track bar would draw it; GetThumbBounds gives the one painted here.
    Send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc));
}

// ---- creation and layout ----

BOOL CVxSliderEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registers the track bar's window class, without which CreateEx would have no class to make
    // the window from.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    return CreateEx(0, TRACKBAR_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}

void CVxSliderEx::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A control that already exists when it is attached, as in a dialog, has had its WM_CREATE, so
    // it is measured here instead of in OnCreate.
    InitLayout();
}

int CVxSliderEx::OnCreate(LPCREATESTRUCTA)
{
    // The track bar must build its own state first, or InitLayout would have no channel to ask
    // for.
    if (Default() == -1)
        return -1;
    InitLayout();
    return 0;
}

BOOL CVxSliderEx::InitLayout()
{
    // The track bar leaves room for its selection marks; measure it without them.
    BOOL selection = IsSelectionMode();
    if (selection)
        ModifyStyle(TBS_ENABLESELRANGE, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    CRect channel;
    GetChannelRect(&channel);
    CRect client;
    GetClientRect(&client);
    if (IsVertical())
    {
        // A vertical track bar reports its channel as if it lay horizontally.
        channel = CRect(channel.top, channel.left, channel.bottom, channel.right);
        // Just the two margins along the slider's axis are kept. A client 200 high with a channel
        // from 8 to 192 gives 8 and 8; the channel's place across the axis stays as measured.
        m_nTopMargin = channel.top - client.top;
        m_nBottomMargin = client.bottom - channel.bottom;
    }
    else
    {
        m_nLeftMargin = channel.left - client.left;
        m_nRightMargin = client.right - channel.right;
    }
    m_rcChannel = channel;
    // Tests the saved answer, because IsSelectionMode() reads the style and that bit is off at
    // this point.
    if (selection)
        ModifyStyle(0, TBS_ENABLESELRANGE, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    ::SetClassLongPtrA(m_hWnd, GCL_STYLE, ::GetClassLongPtrA(m_hWnd, GCL_STYLE) | CS_DBLCLKS);
    return TRUE;
}

void CVxSliderEx::OnSize(UINT, int, int)
{
    // The track bar lays itself out first, then the drawn channel is stretched by the stored
    // margins: with 8 on both sides, a client 300 wide gives a channel from 8 to 292.
    Default();
    CRect client;
    GetClientRect(&client);
    if (IsVertical())
    {
        m_rcChannel.top = client.top + m_nTopMargin;
        m_rcChannel.bottom = client.bottom - m_nBottomMargin;
    }
    else
    {
        m_rcChannel.left = client.left + m_nLeftMargin;
        m_rcChannel.right = client.right - m_nRightMargin;
    }
}

vx::SliderGeometry CVxSliderEx::Geometry() const
{
    // Built anew on each call with the range read from the track bar at that moment, so no copy
    // has to be kept in step when the range or the size changes.
    CRect client;
    GetClientRect(&client);
    return vx::SliderGeometry{vx::Box{client.left, client.top, client.right, client.bottom},
                              vx::Box{m_rcChannel.left, m_rcChannel.top, m_rcChannel.right, m_rcChannel.bottom},
                              GetRangeMin(), GetRangeMax(), IsVertical() != FALSE};
}

BOOL CVxSliderEx::CalcThumbRect()
{
    // Overwrites the last known place, so a caller that must erase the old thumb copies m_rcThumb
    // before calling.
    m_rcThumb = ToRect(Geometry().ThumbRect(GetPos()));
    return TRUE;
}

BOOL CVxSliderEx::CalcSelStartRect()
{
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    m_rcSelStart = ToRect(Geometry().MarkerRect(start));
    return TRUE;
}

BOOL CVxSliderEx::CalcSelEndRect()
{
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    m_rcSelEnd = ToRect(Geometry().MarkerRect(end));
    return TRUE;
}

void CVxSliderEx::GetSelMarkerBounds(LPRECT lprcStart, LPRECT lprcEnd) const
{
    *lprcStart = m_rcSelStart;
    *lprcEnd = m_rcSelEnd;
}

// ---- positions ----

void CVxSliderEx::RedrawArea(const RECT& rect)
{
    // The thumb's outline uses its right and bottom edges as points, which lie one pixel outside
    // what a RECT covers; without the extra pixel a moving thumb would leave traces.
    CRect grown = rect;
    ::InflateRect(&grown, 1, 1);
    InvalidateRect(&grown);
    // Paints now instead of when the queue runs empty, so the thumb keeps up with a drag.
    UpdateWindow();
}

void CVxSliderEx::SetPosition(int nPos)
{
    // Limits the value to the selection: with 20 to 60 selected, 75 becomes 60 and 5 becomes 20.
    // An empty selection at 20 pins the position to 20.
    if (IsSelectionMode())
    {
        int start = 0;
        int end = 0;
        GetSelection(&start, &end);
        nPos = std::max(start, std::min(nPos, end));
    }
    // Kept before CalcThumbRect replaces it, since both the place left and the place reached need
    // painting. The parent is not told here; that is up to the caller.
    CRect old = m_rcThumb;
    SetPos(nPos);
    CalcThumbRect();
    RedrawArea(old);
    RedrawArea(m_rcThumb);
}

void CVxSliderEx::SetSelStartPos(int nPos)
{
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    // A start beyond the end is refused by SetSelection and the marker stays. DragTo limits its
    // value beforehand and so does not run into this.
    SetSelection(nPos, end);
    CRect old = m_rcSelStart;
    CalcSelStartRect();
    RedrawArea(old);
    RedrawArea(m_rcSelStart);
}

void CVxSliderEx::SetSelEndPos(int nPos)
{
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    SetSelection(start, nPos);
    CRect old = m_rcSelEnd;
    CalcSelEndRect();
    RedrawArea(old);
    RedrawArea(m_rcSelEnd);
}

// ---- notifications ----

BOOL CVxSliderEx::NotifyParent(int nCode)
{
    VxNotifyParent(this, static_cast<UINT>(nCode));
    return TRUE;
}

void CVxSliderEx::SendScroll(UINT nCode)
{
    HWND parent = ::GetParent(m_hWnd);
    // The high word is 0 for the thumb codes too, so the parent has to ask the slider for its
    // position; lParam tells it which slider.
    if (parent)
        ::SendMessageA(parent, IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nCode, 0),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- mouse ----

int CVxSliderEx::HitTest(POINT* pPoint)
{
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    return Geometry().HitTest(pPoint->x, pPoint->y, GetPos(), IsSelectionMode() != FALSE, start, end);
}

void CVxSliderEx::OnLButtonDown(UINT, POINT point)
{
    // The press is not passed on to the track bar, which would begin a track of its own, so taking
    // the focus has to be done here.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    // Stays set after the button goes up: OnLButtonDblClk reads it to learn what the first click
    // of the pair hit.
    m_nDragPart = HitTest(&point);
    if (m_nDragPart != vx::SliderNoPart)
    {
        ::SetCapture(m_hWnd);
        // DragTo measures from this point when two markers lie on each other.
        m_ptPress = point;
        NotifyParent(kPressCode);
        if (m_nDragPart == vx::SliderThumb)
            UpdateScrollTip(TRUE);
        return;
    }
    // A press beside the parts jumps straight to that value and starts no drag, as no capture is
    // taken. The position is set before the parent is told, so the parent reads the new one.
    SetPosition(Geometry().ValueFromPress(point.x, point.y));
    NotifyParent(kPositionCode);
    SendScroll(TB_THUMBPOSITION);
}

BOOL CVxSliderEx::DragTo(POINT point)
{
    // With the markers on one spot, the first move decides which is held. After a press at x = 50,
    // a move to 51 takes the end marker; 50 or 49 takes the start marker. The choice is stored, so
    // turning back later does not swap them.
    if (m_nDragPart == vx::SliderBothMarkers)
    {
        BOOL beyond = IsVertical() ? point.y > m_ptPress.y : point.x > m_ptPress.x;
        m_nDragPart = beyond ? vx::SliderSelEnd : vx::SliderSelStart;
    }
    int value = Geometry().ValueFromPoint(point.x, point.y);
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    switch (m_nDragPart)
    {
    case vx::SliderThumb:
        // SetPosition keeps the value inside the selection in selection mode.
        SetPosition(value);
        // The position is already stored, so a parent that asks for it while handling these
        // messages gets the new one.
        SendScroll(TB_THUMBTRACK);
        SendScroll(TB_THUMBPOSITION);
        NotifyParent(kPositionCode);
        UpdateScrollTip(TRUE);
        return TRUE;
    case vx::SliderSelStart:
        // Stops the start at the end: with 20 to 60 selected, dragging it to 75 gives 60 and an
        // empty selection. Unlimited, the value would be refused and the marker would hang behind
        // the pointer.
        SetSelStartPos(std::min(value, end));
        NotifyParent(kSelStartCode);
        return TRUE;
    case vx::SliderSelEnd:
        // The mirror case: with 20 to 60 selected, dragging the end to 5 gives 20.
        SetSelEndPos(std::max(value, start));
        NotifyParent(kSelEndCode);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CVxSliderEx::TipWanted(POINT clientPoint) const
{
    // The capture counts as well, so the tip stays up when a drag carries the pointer off the
    // thumb.
    return ::PtInRect(&m_rcThumb, clientPoint) || ::GetCapture() == m_hWnd;
}

void CVxSliderEx::OnMouseMove(UINT, POINT point)
{
    if (::GetCapture() == m_hWnd)
    {
        DragTo(point);
        return;
    }
    // The position can change without m_rcThumb following, through SetPos for one, so the thumb is
    // located again before the pointer is tested against it.
    CalcThumbRect();
    UpdateScrollTip(::PtInRect(&m_rcThumb, point));
    m_ptPress = POINT{0, 0};
}

void CVxSliderEx::OnLButtonUp(UINT, POINT)
{
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and OnCaptureChanged swallows it.
    if (::GetCapture() == m_hWnd)
    {
        ::ReleaseCapture();
        m_ptPress = POINT{0, 0};
        UpdateScrollTip(FALSE);
    }
    // Sent without a capture too, so a press beside the parts also ends with a release code and
    // TB_ENDTRACK.
    NotifyParent(kReleaseCode);
    SendScroll(TB_ENDTRACK);
}

LRESULT CVxSliderEx::OnLButtonDblClk(WPARAM, LPARAM)
{
    // The second press of a double click comes as this message and not as WM_LBUTTONDOWN, so
    // m_nDragPart still tells what the first one hit. Markers lying together count as the start:
    // in a range of 0 to 100, a selection of 40 to 40 becomes 0 to 40. The message arrives at all
    // because InitLayout adds CS_DBLCLKS to the window class.
    if (m_nDragPart == vx::SliderSelStart || m_nDragPart == vx::SliderBothMarkers)
    {
        SetSelStartPos(GetRangeMin());
        NotifyParent(kSelStartCode);
    }
    else if (m_nDragPart == vx::SliderSelEnd)
    {
        SetSelEndPos(GetRangeMax());
        NotifyParent(kSelEndCode);
    }
    return Default();
}

LRESULT CVxSliderEx::OnCaptureChanged(WPARAM, LPARAM)
{
    // The capture is the slider's own, not the track bar's: the track bar must not end a
    // track of its own (and report it) when the slider lets go.
    return 0;
}

// ---- keys ----

LRESULT CVxSliderEx::OnKeyDown(WPARAM wParam, LPARAM)
{
    int old = GetPos();
    CRect oldThumb = m_rcThumb;
    LRESULT result = 0;
    // In selection mode the track bar does not see the key, because it would move the position
    // without regard to the selection; a key that HandleKey does not know is dropped.
    if (IsSelectionMode())
        HandleKey(static_cast<UINT>(wParam));
    else
        result = Default();
    // The track bar's own key handling moves the position without touching m_rcThumb, so the
    // change is found by comparing and both places are painted.
    if (GetPos() != old)
    {
        CalcThumbRect();
        RedrawArea(oldThumb);
        RedrawArea(m_rcThumb);
    }
    return result;
}

BOOL CVxSliderEx::HandleKey(UINT nChar)
{
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    int page = GetPageSize();
    int line = GetLineSize();
    int pos = GetPos();
    int position = pos;
    UINT code = 0;
    switch (nChar)
    {
    case VK_PRIOR:
        // A step stops at the selection's edge: with a selection starting at 20 and a page of 10,
        // going back from 25 gives 20, not 15.
        position = std::max(pos - page, start);
        code = 3; // the reverse of the common track bar's page codes
        break;
    case VK_NEXT:
        position = std::min(pos + page, end);
        code = 2;
        break;
    case VK_END:
        position = std::min(end, GetRangeMax());
        code = TB_BOTTOM;
        break;
    case VK_HOME:
        position = std::max(start, GetRangeMin());
        code = TB_TOP;
        break;
    case VK_LEFT:
    case VK_UP:
        position = std::max(pos - line, start);
        code = TB_LINEUP;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        position = std::min(pos + line, end);
        code = TB_LINEDOWN;
        break;
    default:
        return FALSE;
    }
    SetPosition(position);
    // Sent even when the key met the limit and the position stayed. Keys are reported by this
    // scroll message alone, without a position notification.
    SendScroll(code);
    return TRUE;
}

// ---- value tip ----

BOOL CVxSliderEx::EnableScrollTip(BOOL bEnable)
{
    return m_tip.EnableFor(this, bEnable, kTipTimer, m_nTipTimer);
}

BOOL CVxSliderEx::UpdateScrollTip(BOOL bShow)
{
    // Without a tip window nothing happens, so the mouse handlers can call this whether or not the
    // tip is enabled.
    if (!m_tip.m_hWnd)
        return FALSE;
    if (!bShow)
    {
        m_tip.Show(FALSE);
        return TRUE;
    }
    // Gives the parent the chance to set a fresh text with SetTipText before the next line reads
    // it.
    NotifyParent(kTipTextCode);
    const CString text = GetTipText();
    // Located after the notification, as the parent may have moved the slider while answering it.
    CalcThumbRect();
    m_tip.ShowAbove(this, m_rcThumb, text);
    return TRUE;
}

void CVxSliderEx::OnTimer(UINT_PTR nIDEvent)
{
    // Timers with other numbers are passed on, since the track bar may run its own on the same
    // window.
    if (nIDEvent != kTipTimer)
    {
        Default();
        return;
    }
    if (!m_tip.m_hWnd)
        return;
    // No mouse moves arrive once the pointer has left the window without a capture, so the cursor
    // is asked for directly; this is how the tip goes away then.
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CalcThumbRect();
    m_tip.Show(TipWanted(cursor));
}

void CVxSliderEx::OnDestroy()
{
    // The handle is still valid during WM_DESTROY. Zeroing the number keeps the object from
    // holding a timer of a window that is gone.
    if (m_nTipTimer)
    {
        KillTimer(m_nTipTimer);
        m_nTipTimer = 0;
    }
    Default();
}

// ---- painting ----

void CVxSliderEx::ReleaseBuffer()
{
    // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
    m_memDC.DeleteDC();
    m_bitmap.DeleteObject();
}

void CVxSliderEx::RecreateBuffer(CDC* pPaintDC)
{
    // The last paint's buffer is dropped first, so the new bitmap fits the client area as it is
    // now. If the DC or the bitmap cannot be made, the paint ends with an exception.
    ReleaseBuffer();
    CRect client;
    GetClientRect(&client);
    if (!pPaintDC->GetSafeHdc() || !m_memDC.CreateCompatibleDC(pPaintDC) ||
        !m_bitmap.CreateCompatibleBitmap(*pPaintDC, client.Width(), client.Height()))
        throw CVxInternalException("");
    m_memDC.SelectObject(m_bitmap.m_hObject);
}

void CVxSliderEx::OnPaint()
{
    // Constructing this validates the update region, which stops WM_PAINT from coming again. The
    // whole client area is drawn into the buffer, but the final copy is clipped to that region.
    CPaintDC paint(this);
    CClientDC dc(this);
    RecreateBuffer(&dc);
    Paint(&m_memDC);
    CRect client;
    GetClientRect(&client);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &m_memDC, 0, 0, SRCCOPY);
}

BOOL CVxSliderEx::OnEraseBkgnd(HDC)
{
    // Claims the background as erased: Paint fills the whole client area in the buffer, and a
    // separate erase would flicker.
    return TRUE;
}

BOOL CVxSliderEx::Paint(CDC* pDC)
{
    int saved = pDC->SaveDC();
    CRect client;
    GetClientRect(&client);
    ::FillRect(*pDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    DrawChannel(pDC);
    DWORD style = GetStyle();
    // Ticks placed with SetTic are also drawn under this condition alone, so without TBS_AUTOTICKS
    // they do not show.
    if ((style & TBS_AUTOTICKS) && !(style & TBS_NOTICKS))
        DrawTics(pDC);
    if (IsWindowEnabled())
        DrawThumb(pDC);
    pDC->RestoreDC(saved);
    // The focus rectangle is drawn by XOR and a second one on the same pixels would erase it; the
    // fill above gives it a clean ground at each paint.
    if (::GetFocus() == m_hWnd)
        ::DrawFocusRect(*pDC, &client);
    return TRUE;
}

BOOL CVxSliderEx::DrawChannel(CDC* pDC)
{
    const CRect& k = m_rcChannel;
    ::FillRect(*pDC, &k, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = pDC->SelectObject(grey.m_hObject);
    // The four grey lines lie just inside the channel and the white ones below just outside. For a
    // channel of (8, 10, 292, 14) the grey bottom line is at y = 13, while the white lines run at
    // y = 14 and x = 292.
    const POINT top[] = {{k.left, k.top}, {k.right, k.top}};
    const POINT left[] = {{k.left, k.top}, {k.left, k.bottom}};
    const POINT bottom[] = {{k.left, k.bottom - 1}, {k.right, k.bottom - 1}};
    const POINT right[] = {{k.right - 1, k.bottom - 1}, {k.right - 1, k.top}};
    Segment(*pDC, top, 2);
    Segment(*pDC, left, 2);
    Segment(*pDC, bottom, 2);
    Segment(*pDC, right, 2);
    pDC->SelectObject(::GetStockObject(WHITE_PEN));
    const POINT lit[] = {{k.left, k.bottom}, {k.right, k.bottom}, {k.right, k.top}};
    Segment(*pDC, lit, 3);
    // Puts the earlier pen back before the grey one is destroyed; DrawTics then draws with that
    // earlier pen.
    pDC->SelectObject(old);

    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    if (IsSelectionMode() && start != end)
    {
        vx::SliderGeometry geometry = Geometry();
        // Starts as the whole channel and changes just the ends along the axis, so the band also
        // covers the frame's long sides between the two values.
        CRect band = k;
        if (IsVertical())
        {
            band.top = geometry.Coordinate(start);
            band.bottom = geometry.Coordinate(end);
        }
        else
        {
            band.left = geometry.Coordinate(start);
            band.right = geometry.Coordinate(end);
        }
        ::FillRect(*pDC, &band, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    return TRUE;
}

BOOL CVxSliderEx::DrawTics(CDC* pDC)
{
    BOOL vertical = IsVertical();
    // A tick has one coordinate along the slider and two across it, which swap places when
    // vertical. The pixel at tick.to is left out by LineTo.
    for (const vx::SliderGeometry::Tick& tick : Geometry().Ticks(static_cast<int>(GetNumTics())))
    {
        if (vertical)
        {
            ::MoveToEx(*pDC, tick.from, tick.along, nullptr);
            ::LineTo(*pDC, tick.to, tick.along);
        }
        else
        {
            ::MoveToEx(*pDC, tick.along, tick.from, nullptr);
            ::LineTo(*pDC, tick.along, tick.to);
        }
    }
    return TRUE;
}

BOOL CVxSliderEx::DrawThumb(CDC* pDC)
{
    HDC dc = *pDC;
    BOOL vertical = IsVertical();
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    CBrush pattern;
    if (!IsWindowEnabled())
    {
        HBITMAP bits = MakeDisabledPattern(dc);
        pattern.CreatePatternBrush(bits);
        ::DeleteObject(bits);
    }
    HBRUSH brush = pattern.m_hObject ? static_cast<HBRUSH>(pattern) : static_cast<HBRUSH>(face);
    CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ black = ::GetStockObject(BLACK_PEN);
    // The old pen and brush are put back at the end, before the local pens and brushes are
    // destroyed; GDI does not delete an object that is still selected.
    HGDIOBJ oldPen = ::SelectObject(dc, black);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);

    CalcThumbRect();
    const CRect& t = m_rcThumb;
    const CRect& k = m_rcChannel;
    if (!vertical)
    {
        // A box with a point resting on the channel's bottom edge; the thumb's own bottom is not
        // used. With a thumb from x 50 to 61 and y 5, over a channel from y 14 to 18, the points
        // are (50, 5), (50, 14), (55, 18), (61, 14) and (61, 5).
        POINT p[5] = {
            {t.left, t.top}, {t.left, k.top}, {t.left + t.Width() / 2, k.bottom}, {t.right, k.top}, {t.right, t.top}};
        ::Polygon(dc, p, 5);
        // Ends at t.top - 1 so that the pixel at t.top is still painted. The shadow line that
        // follows runs one pixel inside this one.
        const POINT dark[] = {p[2], p[3], {t.right, t.top - 1}};
        Segment(dc, dark, 3);
        ::SelectObject(dc, shadow.m_hObject);
        const POINT shade[] = {{p[2].x, p[2].y - 1}, {p[3].x - 1, p[3].y}, {t.right - 1, t.top - 1}};
        Segment(dc, shade, 3);
        ::SelectObject(dc, light.m_hObject);
        const POINT lit[] = {{t.right - 1, t.top}, p[0], p[1], {p[2].x, p[2].y - 1}};
        Segment(dc, lit, 4);
    }
    else
    {
        // The same shape turned on its side, with its point on the channel's right edge.
        POINT p[5] = {{t.left, t.top},
                      {k.left, t.top},
                      {k.right, t.top + t.Height() / 2},
                      {k.left, t.bottom},
                      {t.left, t.bottom}};
        ::Polygon(dc, p, 5);
        const POINT dark[] = {p[2], p[3], {t.left - 1, t.bottom}};
        Segment(dc, dark, 3);
        ::SelectObject(dc, shadow.m_hObject);
        const POINT shade[] = {{p[2].x - 1, p[2].y}, {p[3].x, p[3].y - 1}, {t.left - 1, t.bottom - 1}};
        Segment(dc, shade, 3);
        ::SelectObject(dc, light.m_hObject);
        const POINT lit[] = {{t.left, t.bottom - 1}, p[0], p[1], {p[2].x - 1, p[2].y}};
        Segment(dc, lit, 4);
    }

    if (IsSelectionMode())
    {
        // Located again at each paint, because SetSelection changes the ends without moving the
        // marker rectangles.
        CalcSelStartRect();
        CalcSelEndRect();
        for (const CRect* m : {&m_rcSelStart, &m_rcSelEnd})
        {
            // The tip faces the channel, and b and c form the base. A horizontal marker of (40,
            // 20, 50, 28) gives a = (45, 20), b = (40, 28) and c = (50, 28).
            POINT a = vertical ? POINT{m->left, m->top + m->Height() / 2} : POINT{m->left + m->Width() / 2, m->top};
            POINT b = vertical ? POINT{m->right, m->top} : POINT{m->left, m->bottom};
            POINT c = POINT{m->right, m->bottom};
            ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
            const POINT triangle[] = {a, b, c};
            ::Polygon(dc, triangle, 3);
            ::SelectObject(dc, black);
            // Goes one pixel past the tip, since the end point of the line is not painted.
            const POINT dark[] = {b, c, vertical ? POINT{a.x - 1, a.y} : POINT{a.x, a.y - 1}};
            Segment(dc, dark, 3);
            ::SelectObject(dc, shadow.m_hObject);
            const POINT shade[] = {vertical ? POINT{b.x - 1, b.y + 1} : POINT{b.x + 1, b.y - 1},
                                   POINT{c.x - 1, c.y - 1}, a};
            Segment(dc, shade, 3);
        }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    return TRUE;
}
