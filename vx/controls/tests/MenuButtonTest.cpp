// The menu button: where its menu opens (below, or at its top-right corner), and its hot state
// and capture following the pointer.
#include <gtest/gtest.h>

#include <windows.h>

#include "CVxMenuButton.h"
#include "ControlTestResources.h"
#include "ControlTestSupport.h"

namespace {

// A timer callback gets no pointer of the test's own, so the result travels through these globals.
RECT g_menuRect;
bool g_menuSeen = false;

// Notes where the open menu is and closes it.
void CALLBACK NoteAndCloseMenu(HWND, UINT, UINT_PTR, DWORD)
{
    // "#32768" is the system's window class for menus.
    HWND menu = ::FindWindowA("#32768", nullptr);
    if (menu && ::IsWindowVisible(menu))
    {
        ::GetWindowRect(menu, &g_menuRect);
        g_menuSeen = true;
        ::EndMenu();
    }
}

class MenuButtonTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxMenuButton button;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(button.Create("Menu", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 100, 44), &parent, 80));
        ASSERT_TRUE(button.AttachMenu(IDR_TEST_MENU));
    }
};

TEST_F(MenuButtonTest, MenuOpensBelowOrBesideTheButton)
{
    CRect rect;
    button.GetWindowRect(&rect);
    struct Case
    {
        BOOL right;
        POINT corner;
    };
    for (const Case& c : {Case{FALSE, POINT{rect.left, rect.bottom}}, Case{TRUE, POINT{rect.right, rect.top}}})
    {
        button.m_bDropRight = c.right;
        g_menuSeen = false;
        // The click does not return while the menu is open, so the timer has to run beforehand and
        // fires from the menu's own message loop. It repeats every 100 ms until killed, so a menu
        // that appears late is still caught. With a null window SetTimer returns the id that
        // KillTimer needs.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 100, NoteAndCloseMenu);
        button.SendMessage(BM_CLICK);
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(g_menuSeen) << c.right;
        EXPECT_EQ(c.corner.x, g_menuRect.left) << c.right;
        EXPECT_EQ(c.corner.y, g_menuRect.top) << c.right;
        EXPECT_FALSE(button.IsMenuShowing());
        EXPECT_FALSE(button.IsHot());
    }
}

TEST_F(MenuButtonTest, HotStateAndCaptureFollowThePointer)
{
    for (BOOL flat : {FALSE, TRUE})
    {
        button.SetFlat(flat);
        // The button is 80 x 24, so x = 10 is inside and x = 300 outside. A window sees moves
        // beyond its edge only while it holds the capture, which is how it can notice the pointer
        // leaving.
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        EXPECT_TRUE(button.IsHot()) << flat;
        EXPECT_EQ(button.m_hWnd, ::GetCapture()) << flat;
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(300, 10));
        EXPECT_FALSE(button.IsHot()) << flat;
        EXPECT_EQ(nullptr, ::GetCapture()) << flat;
    }
}

} // namespace
