// The selection slider driven by mouse and key messages: presses on the channel, thumb and
// marker drags with the codes and scroll messages the parent gets in order, the selection's
// bounds on the position and on each marker, double-clicks on the markers, keys in selection
// mode, and the value tip.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "CVxSliderEx.h"
#include "ControlTestSupport.h"

namespace {

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

POINT CentreOf(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A test calls Make first, then Select if it needs a selection, and asks for part positions only
// after that, since the rectangles depend on both. The mouse helpers send messages directly and
// leave the real pointer where it is.
class SliderExTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxSliderEx slider;
    CRect channel;

    void Make(DWORD extraStyle)
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_BOTH | TBS_NOTICKS | extraStyle,
                                  CRect(20, 40, 320, 90), &parent, 401));
        slider.SetRange(0, 100, FALSE);
        slider.SetPageSize(10);
        slider.SetLineSize(1);
        slider.SetPosition(50);
        slider.GetChannelBounds(&channel);
        // More than 100 pixels for 100 units gives each value a pixel of its own, so the expected
        // positions can be exact.
        ASSERT_GT(channel.Width(), 100);
        // Drops what the setup itself reported, so that the tests can compare whole lists of
        // codes.
        parent.Clear();
    }
    void Select(int start, int end)
    {
        // The position goes to the middle of the selection, 40 for 20..60, so that it starts
        // inside the bounds.
        slider.SetSelection(start, end);
        slider.SetPosition((start + end) / 2);
        slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        parent.Clear();
    }
    CRect Thumb()
    {
        CRect thumb;
        // The rectangle is recalculated before it is read, so that it fits the current position.
        slider.CalcThumbRect();
        slider.GetThumbBounds(&thumb);
        return thumb;
    }
    CRect Marker(bool end)
    {
        slider.CalcSelStartRect();
        slider.CalcSelEndRect();
        CRect start;
        CRect last;
        slider.GetSelMarkerBounds(&start, &last);
        return end ? last : start;
    }
    int Selection(bool end)
    {
        int start = 0;
        int last = 0;
        slider.GetSelection(&start, &last);
        return end ? last : start;
    }
    void Press(POINT p) { slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y)); }
    void Move(POINT p) { slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(p.x, p.y)); }
    void Release(POINT p) { slider.SendMessage(WM_LBUTTONUP, 0, At(p.x, p.y)); }
};

TEST_F(SliderExTest, PressOnTheChannelSetsThePositionAndClampsToTheRange)
{
    Make(0);
    struct Case
    {
        int x;
        int expected;
    };
    // The presses land away from the thumb, which stands at 50, then 25, then 0. A press on the
    // thumb would begin a drag instead of setting the position.
    const int quarter = channel.left + channel.Width() / 4;
    for (const Case& c : {Case{quarter, 25}, Case{channel.left - 5, 0}, Case{channel.right + 5, 100}})
    {
        parent.Clear();
        Press(POINT{c.x, channel.top - 1 > 0 ? channel.top - 1 : 0});
        EXPECT_EQ(c.expected, slider.GetPos()) << c.x;
        EXPECT_EQ(std::vector<UINT>{CVxSliderEx::kPositionCode}, parent.Codes());
        EXPECT_EQ(std::vector<UINT>{TB_THUMBPOSITION}, parent.Codes(WM_HSCROLL));
        // A channel press is finished at once and takes no capture. The release then adds only its
        // own code and TB_ENDTRACK.
        EXPECT_EQ(nullptr, ::GetCapture());
        Release(POINT{c.x, 0});
        std::vector<UINT> released = {CVxSliderEx::kPositionCode, CVxSliderEx::kReleaseCode};
        EXPECT_EQ(released, parent.Codes());
        std::vector<UINT> scroll = {TB_THUMBPOSITION, TB_ENDTRACK};
        EXPECT_EQ(scroll, parent.Codes(WM_HSCROLL));
    }
}

TEST_F(SliderExTest, ThumbDragReportsTrackAndPositionInOrder)
{
    Make(0);
    POINT thumb = CentreOf(Thumb());
    Press(thumb);
    EXPECT_EQ(slider.m_hWnd, ::GetCapture());
    // Part 0 is the thumb, 1 and 2 are the start and end markers, and 3 stands for both markers
    // lying on each other.
    EXPECT_EQ(0, slider.GetDragPart());
    Move(POINT{channel.left + channel.Width() * 3 / 4, thumb.y});
    EXPECT_EQ(75, slider.GetPos());
    Move(POINT{channel.right + 50, thumb.y});
    EXPECT_EQ(100, slider.GetPos());
    Release(POINT{channel.right + 50, thumb.y});
    EXPECT_EQ(nullptr, ::GetCapture());
    std::vector<UINT> codes = {CVxSliderEx::kPressCode, CVxSliderEx::kPositionCode, CVxSliderEx::kPositionCode,
                               CVxSliderEx::kReleaseCode};
    EXPECT_EQ(codes, parent.Codes());
    // Each of the two moves sends a track and a position code, in that order, but only one
    // position notification. The release ends the drag without reporting the position again.
    std::vector<UINT> scroll = {TB_THUMBTRACK, TB_THUMBPOSITION, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK};
    EXPECT_EQ(scroll, parent.Codes(WM_HSCROLL));
}

TEST_F(SliderExTest, SelectionBoundsThePositionForPressesAndDrags)
{
    Make(TBS_ENABLESELRANGE);
    Select(30, 70);
    // The press lies before the channel, where it would give 0 without a selection. The drag
    // beyond the right end stops at 70 in the same way.
    Press(POINT{channel.left - 5, channel.top});
    EXPECT_EQ(30, slider.GetPos());
    Release(POINT{channel.left - 5, channel.top});
    POINT thumb = CentreOf(Thumb());
    Press(thumb);
    Move(POINT{channel.right + 20, thumb.y});
    EXPECT_EQ(70, slider.GetPos());
    Release(POINT{channel.right + 20, thumb.y});
}

TEST_F(SliderExTest, OverlappingMarkersFollowTheDragDirection)
{
    Make(TBS_ENABLESELRANGE);
    struct Case
    {
        int towards; // the value the pointer is dragged to
        int expectedStart;
        int expectedEnd;
        UINT code;
    };
    const Case cases[] = {
        {80, 50, 80, CVxSliderEx::kSelEndCode},
        {20, 20, 50, CVxSliderEx::kSelStartCode},
    };
    for (const Case& c : cases)
    {
        // Both markers start at 50, so the press cannot tell which one is meant, and the first
        // move decides: right takes the end marker, left the start marker.
        Select(50, 50);
        POINT marker = CentreOf(Marker(false));
        Press(marker);
        EXPECT_EQ(3, slider.GetDragPart());
        POINT to = {channel.left + channel.Width() * c.towards / 100, marker.y};
        Move(to);
        EXPECT_EQ(c.expectedStart, Selection(false)) << c.towards;
        EXPECT_EQ(c.expectedEnd, Selection(true)) << c.towards;
        // The choice holds for the rest of the drag: back past the press the same end follows,
        // stopped at the other end.
        Move(POINT{channel.left + channel.Width() - to.x + channel.left, marker.y});
        EXPECT_EQ(50, c.code == CVxSliderEx::kSelEndCode ? Selection(true) : Selection(false));
        Release(to);
        // Each move reports the chosen marker once, and the release adds no further marker code
        // although it comes at the first target again.
        std::vector<UINT> codes = {CVxSliderEx::kPressCode, c.code, c.code, CVxSliderEx::kReleaseCode};
        EXPECT_EQ(codes, parent.Codes());
        EXPECT_EQ(50, slider.GetPos());
    }
}

TEST_F(SliderExTest, MarkersNeverPassEachOther)
{
    Make(TBS_ENABLESELRANGE);
    Select(20, 60);
    POINT start = CentreOf(Marker(false));
    Press(start);
    EXPECT_EQ(1, slider.GetDragPart());
    Move(POINT{channel.right + 10, start.y});
    EXPECT_EQ(60, Selection(false));
    Release(POINT{channel.right + 10, start.y});

    // The first drag left both markers at 60, so the selection is set anew before the end marker
    // is tried.
    Select(20, 60);
    POINT end = CentreOf(Marker(true));
    Press(end);
    EXPECT_EQ(2, slider.GetDragPart());
    Move(POINT{channel.left - 10, end.y});
    EXPECT_EQ(20, Selection(true));
    Release(POINT{channel.left - 10, end.y});
}

TEST_F(SliderExTest, DoubleClickOnAMarkerResetsItToTheRangeEnd)
{
    Make(TBS_ENABLESELRANGE);
    struct Case
    {
        bool endMarker;
        int expectedStart;
        int expectedEnd;
        UINT code;
    };
    for (const Case& c :
         {Case{false, 0, 60, CVxSliderEx::kSelStartCode}, Case{true, 20, 100, CVxSliderEx::kSelEndCode}})
    {
        Select(20, 60);
        POINT marker = CentreOf(Marker(c.endMarker));
        // Windows sends a full click before the double-click message. Its codes are cleared so
        // that the first one left belongs to the double-click.
        Press(marker);
        Release(marker);
        parent.Clear();
        slider.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(marker.x, marker.y));
        EXPECT_EQ(c.expectedStart, Selection(false));
        EXPECT_EQ(c.expectedEnd, Selection(true));
        ASSERT_FALSE(parent.Codes().empty());
        EXPECT_EQ(c.code, parent.Codes()[0]);
        // If the double-click began a drag, it is ended here, so that the next case starts without
        // capture.
        if (::GetCapture() == slider.m_hWnd)
            Release(marker);
    }
}

TEST_F(SliderExTest, KeysInSelectionModeStayInsideTheSelection)
{
    Make(TBS_ENABLESELRANGE);
    struct Case
    {
        int from;
        UINT key;
        int expected;
        UINT scroll;
    };
    // Steps are 10 for a page and 1 for a line, cut at the selection 20..80: 78 + 10 = 88 becomes
    // 80, and 21 - 10 = 11 becomes 20. Home and End go to the selection's ends, not the range's. A
    // key that cannot move the position any further still sends its scroll code.
    const Case cases[] = {
        {50, VK_PRIOR, 40, 3},        {50, VK_NEXT, 60, 2},
        {50, VK_END, 80, TB_BOTTOM},  {50, VK_HOME, 20, TB_TOP},
        {50, VK_LEFT, 49, TB_LINEUP}, {50, VK_DOWN, 51, TB_LINEDOWN},
        {78, VK_NEXT, 80, 2},         {21, VK_PRIOR, 20, 3},
        {20, VK_UP, 20, TB_LINEUP},   {80, VK_RIGHT, 80, TB_LINEDOWN},
    };
    Select(20, 80);
    for (const Case& c : cases)
    {
        slider.SetPosition(c.from);
        parent.Clear();
        slider.SendMessage(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(c.expected, slider.GetPos()) << c.key << " from " << c.from;
        EXPECT_EQ(std::vector<UINT>{c.scroll}, parent.Codes(WM_HSCROLL)) << c.key;
    }
    // Other keys do nothing in selection mode.
    slider.SetPosition(50);
    parent.Clear();
    slider.SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(50, slider.GetPos());
    EXPECT_TRUE(parent.Codes(WM_HSCROLL).empty());
}

TEST_F(SliderExTest, ReleaseOutsideAnyPartStillReports)
{
    Make(0);
    // No press came before, so there is no drag to end, yet the parent still gets the release code
    // and TB_ENDTRACK.
    Release(POINT{channel.right + 10, 1});
    std::vector<UINT> codes = {CVxSliderEx::kReleaseCode};
    EXPECT_EQ(codes, parent.Codes());
    EXPECT_EQ(std::vector<UINT>{TB_ENDTRACK}, parent.Codes(WM_HSCROLL));
}

void AnswerTip(RecordingParent* parent, NMHDR* header)
{
    // The text is set while the notification is being handled, so the slider has it when the call
    // returns. The context pointer must be the slider itself, because the cast does not check it.
    if (header->code == CVxSliderEx::kTipTextCode)
        static_cast<CVxSliderEx*>(parent->context)->SetTipText("Balance 0");
}

TEST_F(SliderExTest, TipShowsOverTheThumbWhileEnabled)
{
    Make(0);
    parent.onNotify = AnswerTip;
    parent.context = &slider;
    POINT thumb = CentreOf(Thumb());
    // The tip appears on a plain move with no button down. While it is disabled the parent is not
    // even asked for a text.
    slider.SendMessage(WM_MOUSEMOVE, 0, At(thumb.x, thumb.y));
    EXPECT_TRUE(parent.Codes().empty());

    ASSERT_TRUE(slider.EnableScrollTip(TRUE));
    slider.SendMessage(WM_MOUSEMOVE, 0, At(thumb.x, thumb.y));
    // Held by reference because the same object is looked at again after the tip is disabled, when
    // its window must be gone.
    CVxScrollTip& tip = slider.GetScrollTip();
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(std::vector<UINT>{CVxSliderEx::kTipTextCode}, parent.Codes());
    char text[32] = "";
    ::GetWindowTextA(tip.m_hWnd, text, sizeof text);
    EXPECT_STREQ("Balance 0", text);
    CRect place;
    tip.GetWindowRect(&place);
    CRect client;
    slider.GetClientRect(&client);
    // The tip's rectangle is in screen coordinates, so the client area has to be converted before
    // its top can be compared with the tip's bottom.
    slider.ClientToScreen(&client);
    EXPECT_EQ(client.top, place.bottom);

    slider.SendMessage(WM_MOUSEMOVE, 0, At(channel.right + 5, 2));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(slider.EnableScrollTip(FALSE));
    EXPECT_EQ(nullptr, tip.m_hWnd);
}

TEST_F(SliderExTest, DisabledSliderShowsNoThumb)
{
    Make(0);
    POINT thumb = CentreOf(Thumb());
    // The thumb's face is at its centre, above the channel.
    CRect t = Thumb();
    POINT probe = {thumb.x, t.top + 2};
    auto pixel = [&] {
        // RDW_UPDATENOW paints before the call returns, so the pixel read next shows the current
        // state.
        slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = ::GetDC(slider.m_hWnd);
        COLORREF color = ::GetPixel(dc, probe.x, probe.y);
        ::ReleaseDC(slider.m_hWnd, dc);
        return color;
    };
    // Enabled: the thumb's lit left edge runs down from its top-left corner.
    slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(slider.m_hWnd);
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetPixel(dc, t.left, t.top + 2));
    ::ReleaseDC(slider.m_hWnd, dc);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pixel());
    slider.EnableWindow(FALSE);
    dc = ::GetDC(slider.m_hWnd);
    slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // This is the pixel that was highlighted while the slider was enabled. The thumb's face has
    // the same colour as the bare background, so only its edge can show that the thumb is gone.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, t.left, t.top + 2));
    ::ReleaseDC(slider.m_hWnd, dc);
}

} // namespace
