// The play control's picture in the caller's window under the session's display: a paused frame
// of the recording shows the animation's colours there and another position shows another step;
// stretch and lock round trip and the picture fills the window when stretched; full screen
// covers the screen and returns the picture to the window.
#include <gtest/gtest.h>

#include "PlayFixtures.h"

namespace {

class PlayPictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Media().recording.empty());
        control = CreatePlayControl();
        ASSERT_TRUE(control);
        ASSERT_HRESULT_SUCCEEDED(control->put_VideoWindow(host.Handle()));
        ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
        ASSERT_HRESULT_SUCCEEDED(control->Pause());
    }

    void TearDown() override
    {
        if (control)
        {
            control->put_FullScreen(VARIANT_FALSE);
            control->Stop();
        }
    }

    // The animation step the screen shows at a point, or -1.
    static int StepAt(POINT point)
    {
        HDC screen = GetDC(NULL);
        const COLORREF colour = GetPixel(screen, point.x, point.y);
        ReleaseDC(NULL, screen);
        const BYTE bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
        return AnimationWindow::StepOfPixel(bgr);
    }

    // Where the picture's window lies in the host window's client area.
    RECT PictureRect() const
    {
        RECT rect = {};
        HWND picture = GetWindow(host.Window(), GW_CHILD);
        if (picture != NULL)
        {
            GetWindowRect(picture, &rect);
            MapWindowPoints(NULL, host.Window(), reinterpret_cast<POINT*>(&rect), 2);
        }
        return rect;
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    VideoHost host{300, 40, 320, 240};
    ComPtr<IVexoraPlayControl> control;
};

TEST_F(PlayPictureTest, PausedFramesShowTheAnimationInTheCallersWindow)
{
    long width = 0;
    long height = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoWidth(&width));
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoHeight(&height));
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    // Each paused picture stays once drawn.
    const PausedSeekSteps steps = SeekPaused(control.Get(), host, true);
    ASSERT_GE(steps.first, 0);
    // The animation steps every 100 ms: the frame at 1.5 s shows about 15 steps on, and the
    // frame at 0.5 s about 5 steps on. Each picture is the recording's own frame of its position.
    EXPECT_NEAR(steps.later - steps.first, 15, 3);
    EXPECT_NEAR(steps.back - steps.first, 5, 3);
    EXPECT_EQ(steps.first, RecordedStepAt(0.0));
    EXPECT_EQ(steps.later, RecordedStepAt(1.5));
    EXPECT_EQ(steps.back, RecordedStepAt(0.5));
}

TEST_F(PlayPictureTest, StretchFillsTheWindowAndLockRoundTrips)
{
    const VARIANT_BOOL flags[] = {VARIANT_TRUE, VARIANT_FALSE};
    for (VARIANT_BOOL flag : flags)
    {
        ASSERT_HRESULT_SUCCEEDED(control->put_Stretch(flag));
        VARIANT_BOOL stretch = 0;
        ASSERT_HRESULT_SUCCEEDED(control->get_Stretch(&stretch));
        EXPECT_EQ(stretch, flag);
        ASSERT_HRESULT_SUCCEEDED(control->put_LockWindowPos(flag));
        VARIANT_BOOL lock = 0;
        ASSERT_HRESULT_SUCCEEDED(control->get_LockWindowPos(&lock));
        EXPECT_EQ(lock, flag);
    }
    // A wider window: fitted, the picture keeps its proportions in the middle; stretched it
    // fills the window. Either way the picture shows at the window's centre.
    SetWindowPos(host.Window(), NULL, 0, 0, 480, 240, SWP_NOMOVE | SWP_NOZORDER);
    const struct
    {
        VARIANT_BOOL stretch;
        RECT picture;
    } layouts[] = {{VARIANT_FALSE, {80, 0, 400, 240}}, {VARIANT_TRUE, {0, 0, 480, 240}}};
    for (const auto& layout : layouts)
    {
        ASSERT_HRESULT_SUCCEEDED(control->put_Stretch(layout.stretch));
        RECT shown = {};
        EXPECT_TRUE(WaitUntil(
            [&] {
                shown = PictureRect();
                return EqualRect(&shown, &layout.picture) != FALSE;
            },
            kPlayWaitMs, true))
            << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
        EXPECT_TRUE(WaitUntil([&] { return AnimationWindow::StepShownBy(host.Window()) >= 0; }, kPlayWaitMs, true));
    }
}

TEST_F(PlayPictureTest, FullScreenCoversTheScreenAndReturns)
{
    ASSERT_HRESULT_SUCCEEDED(control->put_Position(1.0));
    ASSERT_TRUE(WaitUntil([&] { return AnimationWindow::StepShownBy(host.Window()) >= 0; }, kPlayWaitMs, true));
    ASSERT_HRESULT_SUCCEEDED(control->ToggleFullScreen());
    VARIANT_BOOL on = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_FullScreen(&on));
    EXPECT_EQ(on, VARIANT_TRUE);
    const POINT centre = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    const POINT corner = {2, 2};
    // The picture at the screen's centre, black at its corner (the proportions kept), and the
    // caller's window covered.
    EXPECT_TRUE(WaitUntil([&] { return StepAt(centre) >= 0; }, kPlayWaitMs, true));
    HWND top = GetAncestor(WindowFromPoint(corner), GA_ROOT);
    RECT covered = {};
    GetWindowRect(top, &covered);
    EXPECT_EQ(covered.right - covered.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(covered.bottom - covered.top, GetSystemMetrics(SM_CYSCREEN));
    ASSERT_HRESULT_SUCCEEDED(control->ToggleFullScreen());
    ASSERT_HRESULT_SUCCEEDED(control->get_FullScreen(&on));
    EXPECT_EQ(on, VARIANT_FALSE);
    EXPECT_TRUE(WaitUntil([&] { return StepAt(centre) < 0; }, kPlayWaitMs, true));
    EXPECT_TRUE(WaitUntil([&] { return AnimationWindow::StepShownBy(host.Window()) >= 0; }, kPlayWaitMs, true));
}

} // namespace
