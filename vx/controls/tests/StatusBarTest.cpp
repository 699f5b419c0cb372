// The status bar's own painting at probe pixels: pane fill and border lines by pane style,
// panes without borders, and the size grip (none in a maximized window).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "CVxStatusBar.h"
#include "ControlTestSupport.h"

namespace {

// Paints a real status bar and reads single pixels back from its window to check borders,
// background and size grip. The fixture gives the bar a fixed size and three panes: one
// stretching, one popped out and one without borders. A change of colour or window state needs a
// repaint before the next pixel is read. The last test works without the fixture, since it looks
// at styles alone and needs a parent that starts without a thick frame.
const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};

class VxStatusBarTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxStatusBar bar{RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)};

    void Make(BOOL sizeGrip)
    {
        ASSERT_TRUE(parent.CreateTop(420, 200));
        // Must come before the bar is created: the grip style depends on the parent having a thick
        // frame at that moment.
        parent.ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
        ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 26002, sizeGrip));
        ASSERT_TRUE(bar.SetIndicators(kIndicators, 3));
        bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
        bar.SetPaneInfo(1, ID_SEPARATOR, SBPS_POPOUT, 80);
        bar.SetPaneInfo(2, ID_SEPARATOR, SBPS_NOBORDERS, 80);
        // Fixes the bar at 400 by 24, the size the grip probes are computed from.
        bar.SetWindowPos(nullptr, 0, 100, 400, 24, SWP_NOZORDER);
        bar.SetPaneText(0, "Ready");
        Repaint();
    }
    // RDW_UPDATENOW has the bar painted before the call returns, so pixels can be read straight
    // away.
    void Repaint() { bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
    COLORREF Pixel(int x, int y)
    {
        HDC dc = ::GetDC(bar.m_hWnd);
        COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(bar.m_hWnd, dc);
        return color;
    }
    CRect Pane(int index)
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect;
    }
};

TEST_F(VxStatusBarTest, PanesTakeTheirBordersAndBackground)
{
    Make(FALSE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Case
    {
        int pane;
        COLORREF top;  // the top border row, in the pane's middle
        COLORREF left; // the left border column, in the pane's middle
    };
    const Case cases[] = {
        {0, shadow, shadow},                                             // sunken
        {1, light, light},                                               // popped out
        {2, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE)}, // no borders
    };
    for (const Case& c : cases)
    {
        CRect r = Pane(c.pane);
        // With an empty rectangle the probes would not lie on separate parts of a pane, so the
        // test stops here.
        ASSERT_FALSE(r.IsRectEmpty()) << c.pane;
        int midX = (r.left + r.right) / 2;
        int midY = (r.top + r.bottom) / 2;
        // A pane without borders still has button face on its edge, not the black of its inside.
        EXPECT_EQ(c.top, Pixel(midX, r.top)) << c.pane;
        EXPECT_EQ(c.left, Pixel(r.left, midY)) << c.pane;
        // Inside: the bar's own background.
        EXPECT_EQ(RGB(0, 0, 0), Pixel(r.right - 4, midY)) << c.pane;
    }
    // The sunken pane's lower edge is lit.
    CRect first = Pane(0);
    EXPECT_EQ(light, Pixel((first.left + first.right) / 2, first.bottom - 1));

    // The colours follow the setters.
    bar.SetBkColor(RGB(0, 0, 128));
    Repaint();
    // Four pixels in from the right edge is clear of the border; 12 is half the bar's height of
    // 24.
    EXPECT_EQ(RGB(0, 0, 128), Pixel(Pane(1).right - 4, 12));
}

TEST_F(VxStatusBarTest, SizeGripOnlyWhenAskedAndNotMaximized)
{
    Make(TRUE);
    EXPECT_NE(0u, bar.GetStyle() & SBARS_SIZEGRIP);
    const int w = 400;
    const int h = 24;
    // The probes are neighbours, (392, 17) lit and (393, 17) in shadow, so a grip shifted by one
    // pixel fails.
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), Pixel(w - 8, h - 7));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), Pixel(w - 7, h - 7));

    parent.ShowWindow(SW_MAXIMIZE);
    // Puts the bar back to the same place and size, whatever maximizing did to it, so the probe
    // below hits the same spot.
    bar.SetWindowPos(nullptr, 0, 100, 400, 24, SWP_NOZORDER);
    Repaint();
    EXPECT_NE(::GetSysColor(COLOR_BTNHIGHLIGHT), Pixel(w - 8, h - 7));
    parent.ShowWindow(SW_RESTORE);
}

TEST(VxStatusBarCreate, NoGripStyleWithoutAThickFrameOrWhenRefused)
{
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CVxStatusBar thin{0, 0, 0};
    ASSERT_TRUE(thin.Create(&parent, WS_CHILD | CBRS_BOTTOM, 26002, TRUE));
    EXPECT_EQ(0u, thin.GetStyle() & SBARS_SIZEGRIP);
    // The bar style keeps CBRS_BOTTOM without the WS_CHILD passed beside it.
    EXPECT_EQ(static_cast<DWORD>(CBRS_BOTTOM), thin.GetBarStyle());
    // With the thick frame now present, the FALSE passed below is the one reason left for having
    // no grip.
    parent.ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
    CVxStatusBar refused{0, 0, 0};
    ASSERT_TRUE(refused.Create(&parent, WS_CHILD | CBRS_BOTTOM, 26003, FALSE));
    EXPECT_EQ(0u, refused.GetStyle() & SBARS_SIZEGRIP);
}

} // namespace
