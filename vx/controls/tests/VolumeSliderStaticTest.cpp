// The volume slider's value tip (placed above the thumb with the parent's text, shown over the
// thumb or during a drag, hidden otherwise, by mouse moves and by its timer), its painting at a
// few probe pixels, and the one-colour static.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "CVxStatic.h"
#include "CVxVolumeSlider.h"
#include "ControlTestSupport.h"

namespace {

void AnswerTipText(RecordingParent* parent, NMHDR* header)
{
    if (header->code == CVxVolumeSlider::kTipTextCode)
        static_cast<CVxVolumeSlider*>(parent->context)->SetTipText("75 %");
}

COLORREF PixelOf(CWnd& window, int x, int y)
{
    HDC dc = ::GetDC(window.m_hWnd);
    COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(window.m_hWnd, dc);
    return color;
}

std::string TextOf(CWnd& window)
{
    char text[64] = "";
    ::GetWindowTextA(window.m_hWnd, text, sizeof text);
    return text;
}

class VolumeSliderTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxVolumeSlider slider;
    CRect thumb;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(
            slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(20, 60, 220, 90), &parent, 301));
        slider.SetRange(0, 100);
        slider.SetPos(50);
        slider.GetThumbRect(&thumb);
        parent.onNotify = AnswerTipText;
        parent.context = &slider;
        parent.Clear();
    }

    LPARAM ThumbCentre() const { return MAKELPARAM(thumb.left + thumb.Width() / 2, thumb.top + thumb.Height() / 2); }
    LPARAM OffThumb() const { return MAKELPARAM(thumb.right + 40, thumb.top + 2); }
};

TEST_F(VolumeSliderTest, TipSitsAboveTheThumbWithTheParentsText)
{
    ASSERT_TRUE(slider.EnableScrollTip(TRUE));
    CVxScrollTip& tip = slider.GetScrollTip();
    EXPECT_FALSE(tip.IsWindowVisible());

    slider.SendMessage(WM_MOUSEMOVE, 0, ThumbCentre());
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ("75 %", TextOf(tip));
    std::vector<UINT> asked = {CVxVolumeSlider::kTipTextCode};
    EXPECT_EQ(asked, parent.Codes());

    CRect client;
    slider.GetClientRect(&client);
    slider.ClientToScreen(&client);
    CRect screenThumb = thumb;
    slider.ClientToScreen(&screenThumb);
    CSize text = tip.MeasureText("75 %");
    CRect place;
    tip.GetWindowRect(&place);
    EXPECT_EQ(client.top, place.bottom);
    EXPECT_EQ(text.cy, place.Height());
    EXPECT_EQ(text.cx, place.Width());
    EXPECT_EQ(screenThumb.left + screenThumb.Width() / 2 - text.cx / 2, place.left);

    // Off the thumb it goes at once.
    slider.SendMessage(WM_MOUSEMOVE, 0, OffThumb());
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_FALSE(tip.IsShown());
}

TEST_F(VolumeSliderTest, TipStaysDuringADragAndOnlyWhileEnabled)
{
    // Not enabled: nothing is shown and the parent is not asked.
    slider.SendMessage(WM_MOUSEMOVE, 0, ThumbCentre());
    EXPECT_FALSE(slider.UpdateScrollTip(TRUE));
    EXPECT_TRUE(parent.Codes().empty());

    ASSERT_TRUE(slider.EnableScrollTip(TRUE));
    CVxScrollTip& tip = slider.GetScrollTip();
    ::SetCapture(slider.m_hWnd);
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, OffThumb());
    EXPECT_TRUE(tip.IsWindowVisible());
    ::ReleaseCapture();
    slider.SendMessage(WM_MOUSEMOVE, 0, OffThumb());
    EXPECT_FALSE(tip.IsWindowVisible());

    // Disabled again: the tip window is gone.
    EXPECT_TRUE(slider.EnableScrollTip(FALSE));
    EXPECT_EQ(nullptr, tip.m_hWnd);
    EXPECT_FALSE(slider.UpdateScrollTip(TRUE));
}

TEST_F(VolumeSliderTest, TimerFollowsThePointer)
{
    ASSERT_TRUE(slider.EnableScrollTip(TRUE));
    CVxScrollTip& tip = slider.GetScrollTip();
    slider.SendMessage(WM_MOUSEMOVE, 0, ThumbCentre());
    ASSERT_TRUE(tip.IsWindowVisible());

    // The pointer leaves the window entirely: the next tick hides the tip.
    ::SetCursorPos(0, 0);
    slider.SendMessage(WM_TIMER, CVxVolumeSlider::kTipTimer);
    EXPECT_FALSE(tip.IsWindowVisible());

    // Back over the thumb: the tick shows it again.
    POINT centre = {thumb.left + thumb.Width() / 2, thumb.top + thumb.Height() / 2};
    slider.ClientToScreen(&centre);
    ::SetCursorPos(centre.x, centre.y);
    slider.SendMessage(WM_TIMER, CVxVolumeSlider::kTipTimer);
    EXPECT_TRUE(tip.IsWindowVisible());
    ::SetCursorPos(0, 0);
}

TEST_F(VolumeSliderTest, ThumbIsDrawnOnlyWhenAsked)
{
    // The thumb's bottom-right pixel lies outside the wedge: the raised edge's dark shadow when
    // the thumb is drawn, the face when not.
    const int x = thumb.right - 1;
    const int y = thumb.bottom - 1;
    slider.ShowThumb(TRUE);
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), PixelOf(slider, x, y));
    slider.ShowThumb(FALSE);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PixelOf(slider, x, y));

    // The wedge's lit bottom line runs along the channel under the thumb's middle.
    CRect channel;
    slider.GetChannelRect(&channel);
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), PixelOf(slider, channel.left + 3, thumb.bottom - 2));
    // Its right end is the lit upright.
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), PixelOf(slider, channel.right, thumb.top + thumb.Height() / 2));
}

TEST(VxStaticTest, PaintsTheWholeClientInItsColour)
{
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CVxStatic fill;
    ASSERT_TRUE(fill.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 302));
    for (COLORREF color : {RGB(10, 200, 30), RGB(250, 0, 120)})
    {
        fill.SetColor(color);
        fill.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(color, PixelOf(fill, 0, 0));
        EXPECT_EQ(color, PixelOf(fill, 99, 49));
        EXPECT_EQ(color, PixelOf(fill, 50, 25));
    }
}

} // namespace
