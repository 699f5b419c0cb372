// The splash window: placed in the middle of the screen at the bitmap's size, painted with the
// bitmap, closed by its timer or on request.
#include <gtest/gtest.h>

#include "CWinApp.h"
#include "KitUiTestResources.h"
#include "SECSplashWnd.h"
#include "WaitUntil.h"

namespace {

CWinApp theApp("KitUiTest");

// Counts the OnDrawSplash calls and keeps the last client rectangle, which shows that painting
// reached the hook.
class SplashProbe : public SECSplashWnd
{
public:
    using SECSplashWnd::SECSplashWnd;
    int m_drawCalls = 0;
    CRect m_drawnClient;

protected:
    void OnDrawSplash(CDC*, const CRect& client) override
    {
        ++m_drawCalls;
        m_drawnClient = client;
    }
};

TEST(SplashWnd, ShowsTheBitmapCentredAndPaintsIt)
{
    SplashProbe splash(IDB_KIT_SPLASH_TEST, 0);
    ASSERT_TRUE(splash.Create());
    EXPECT_TRUE(splash.IsWindowVisible());
    DWORD style = splash.GetStyle();
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_FALSE(splash.GetExStyle() & WS_EX_TOPMOST);

    CRect client;
    splash.GetClientRect(&client);
    // The test bitmap is 64 by 48 pixels; the border must lie outside that area.
    EXPECT_EQ(64, client.Width());
    EXPECT_EQ(48, client.Height());
    CRect window;
    splash.GetWindowRect(&window);
    int centreX = (window.left + window.right) / 2;
    int centreY = (window.top + window.bottom) / 2;
    // Halving whole pixels can lose one, hence the tolerance.
    EXPECT_NEAR(::GetSystemMetrics(SM_CXSCREEN) / 2, centreX, 1);
    EXPECT_NEAR(::GetSystemMetrics(SM_CYSCREEN) / 2, centreY, 1);

    splash.RedrawWindow();
    // Create has already painted once, so the exact number of calls is left open.
    EXPECT_GE(splash.m_drawCalls, 1);
    EXPECT_EQ(client, splash.m_drawnClient);
    HDC dc = ::GetDC(splash.m_hWnd);
    COLORREF pixel = ::GetPixel(dc, 10, 10);
    ::ReleaseDC(splash.m_hWnd, dc);
    EXPECT_EQ(RGB(255, 0, 0), pixel);

    splash.Dismiss();
    EXPECT_EQ(nullptr, splash.m_hWnd);
    // A second call finds no window and must do nothing.
    splash.Dismiss();
}

TEST(SplashWnd, ClosesItselfWhenItsTimeRunsOut)
{
    SECSplashWnd splash(IDB_KIT_SPLASH_TEST, 100);
    ASSERT_TRUE(splash.Create());
    // Kept because m_hWnd is null after closing; the old handle then shows that the window itself
    // is gone.
    HWND hWnd = splash.m_hWnd;
    EXPECT_TRUE(WaitUntil([&] { return splash.m_hWnd == nullptr; }, 10000, true));
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(SplashWnd, AddedStylesReachTheWindow)
{
    SECSplashWnd splash(IDB_KIT_SPLASH_TEST, 0, 0, WS_EX_TOPMOST);
    ASSERT_TRUE(splash.Create());
    EXPECT_TRUE(splash.GetExStyle() & WS_EX_TOPMOST);
}

TEST(SplashWnd, MissingBitmapCreatesNoWindow)
{
    // No bitmap is expected under this id, so Create has to give up before it makes a window.
    SECSplashWnd splash(4321, 0);
    EXPECT_FALSE(splash.Create());
    EXPECT_EQ(nullptr, splash.m_hWnd);
}

} // namespace
