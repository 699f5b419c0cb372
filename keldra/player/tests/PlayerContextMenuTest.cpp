// The player's context menu: where a request opens it, and menu 138's items.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "CMMPlayerDlg.h"
#include "ComApartment.h"
#include "PlayerContextMenu.h"
#include "PlayerResources.h"
#include "ScriptedPlayControl.h"

namespace {

// Checks the rule that decides where a request opens the menu, and the menu resource itself with
// the label it takes in full screen. The first test needs a real player window, so it registers a
// scripted play control before creating the dialog and then feeds screen points to
// PlayerContextMenuPoint. The other two load the menu resource and read it without showing it.
TEST(PlayerContextMenuTest, KeyboardRequestsOpenAtTheCornerAndMouseRequestsOnlyInsideTheDialog)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    ScriptedPlayControl control;
    ScriptedPlayControlRegistration registration(control);
    ASSERT_TRUE(registration.Registered());
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    ASSERT_TRUE(MoveWindow(player.m_hWnd, 100, 80, 400, 300, FALSE));
    HWND video = GetDlgItem(GetDlgItem(player.m_hWnd, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
    ASSERT_NE(nullptr, video);
    HWND seek = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_SEEK);
    // The player keeps a minimum size, so the window may be larger than asked.
    RECT window;
    ASSERT_TRUE(GetWindowRect(player.m_hWnd, &window));
    ASSERT_EQ(100, window.left);
    ASSERT_EQ(80, window.top);
    // The middle is worked out from the real rectangle, so it stays inside whatever size the
    // player took. In the cases, 99 is one pixel left of the edge at 100, and right and bottom are
    // themselves outside, as a RECT excludes them.
    const POINT inside = {(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    const struct
    {
        const char* what;
        HWND from;
        POINT requested;
        bool opens;
        POINT at;
    } cases[] = {
        {"keys on the dialog", player.m_hWnd, {-1, -1}, true, {100, 80}},
        {"keys on the video", video, {-1, -1}, true, {100, 80}},
        {"keys on another control", seek, {-1, -1}, false, {}},
        {"mouse inside", seek, inside, true, inside},
        {"mouse at the top-left", player.m_hWnd, {100, 80}, true, {100, 80}},
        {"mouse left of the dialog", player.m_hWnd, {99, inside.y}, false, {}},
        {"mouse at the bottom-right edge", player.m_hWnd, {window.right, window.bottom}, false, {}},
    };
    for (const auto& c : cases)
    {
        // No case expects -7, so a call that reports success without writing the point fails the
        // comparison.
        POINT at = {-7, -7};
        EXPECT_EQ(c.opens, PlayerContextMenuPoint(player.m_hWnd, video, c.from, c.requested, &at) != FALSE) << c.what;
        if (c.opens)
        {
            EXPECT_EQ(c.at.x, at.x) << c.what;
            EXPECT_EQ(c.at.y, at.y) << c.what;
        }
    }
    player.DestroyWindow();
}

TEST(PlayerContextMenuTest, TheMenuHoldsThePlaybackCommandsAndFullScreen)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MMPLAYER_CONTEXT_MENU));
    ASSERT_NE(nullptr, menu);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(nullptr, popup);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        ids.push_back(GetMenuItemID(popup, i));
    // The items are read before this, since destroying the menu also destroys its popup.
    DestroyMenu(menu);
    EXPECT_EQ((std::vector<UINT>{ID_MMPLAYER_PLAY, ID_MMPLAYER_PAUSE, ID_MMPLAYER_STOP, ID_MMPLAYER_REWIND,
                                 ID_MMPLAYER_FORWARD, ID_MMPLAYER_REPEAT, ID_MMPLAYER_FULL_SCREEN}),
              ids);
}

TEST(PlayerContextMenuTest, InFullScreenTheFullScreenItemReadsExitFullScreen)
{
    for (const BOOL fullScreen : {FALSE, TRUE})
    {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MMPLAYER_CONTEXT_MENU));
        ASSERT_NE(nullptr, menu);
        LabelPlayerContextMenu(menu, fullScreen);
        char text[64] = {};
        // Looking up by command searches the submenus too, so the top-level handle is enough.
        GetMenuStringA(menu, ID_MMPLAYER_FULL_SCREEN, text, sizeof text, MF_BYCOMMAND);
        DestroyMenu(menu);
        if (fullScreen)
            EXPECT_STREQ("Exit Full Screen", text);
        else
            EXPECT_STRNE("Exit Full Screen", text);
        // An item that was not found would leave the text empty and still pass the inequality
        // above.
        EXPECT_NE('\0', text[0]);
    }
}

} // namespace
