// The player's video layout, full screen and placement on the toolkit's real play control with
// a recording made by the capture control: zoom choices size the video window and grow the
// player, the fitting commands fill the area, the controls follow a resized window, the lock
// keeps the windows in place, the full-screen keys, the minimum size and the placement modes.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "CMMPlayerDlg.h"
#include "CWinThread.h"
#include "ComApartment.h"
#include "NarrowText.h"
#include "PlayerResources.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

const DWORD kFeatures = 0x10E3BF;
// The recording's picture.
const SIZE kClip = {160, 120};

// The thread's messages through the windows' pre-translation, as the dialog's own loop runs them.
void PumpThroughPreTranslation()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (!AfxGetThread()->PreTranslateMessage(&msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE SizeOf(const RECT& r)
{
    return {r.right - r.left, r.bottom - r.top};
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class PlayerLayoutTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_clip.reset(new TempPath(L"player-layout-clip.avi"));
        s_recorded = RecordClip(s_clip->Path());
    }
    static void TearDownTestSuite() { s_clip.reset(); }

    void SetUp() override { ASSERT_TRUE(s_recorded); }

    // A modeless player on the recording, shown.
    std::unique_ptr<CMMPlayerDlg> OpenPlayer(DWORD features = kFeatures)
    {
        std::unique_ptr<CMMPlayerDlg> player(new CMMPlayerDlg(nullptr, features, nullptr));
        player->SetFileName(Narrow(s_clip->Path()).c_str(), TRUE);
        EXPECT_TRUE(player->Create(IDD_MMPLAYER));
        player->ShowWindow(SW_SHOW);
        return player;
    }
    static HWND Item(CMMPlayerDlg& player, int id) { return GetDlgItem(player.m_hWnd, id); }
    static HWND VideoWindow(CMMPlayerDlg& player)
    {
        return GetDlgItem(Item(player, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
    }
    static RECT AreaClient(CMMPlayerDlg& player)
    {
        RECT r;
        GetClientRect(Item(player, IDC_MMPLAYER_VIDEO_AREA), &r);
        return r;
    }
    static void Command(CMMPlayerDlg& player, UINT id)
    {
        SendMessageA(player.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    static bool Stretching(CMMPlayerDlg& player)
    {
        VARIANT_BOOL stretch = VARIANT_FALSE;
        player.GetPlayControl()->get_Stretch(&stretch);
        return stretch != VARIANT_FALSE;
    }

    ComApartment apartment{COINIT_APARTMENTTHREADED};
    static std::unique_ptr<TempPath> s_clip;
    static bool s_recorded;
};

std::unique_ptr<TempPath> PlayerLayoutTest::s_clip;
bool PlayerLayoutTest::s_recorded = false;

TEST_F(PlayerLayoutTest, ZoomChoicesSizeTheVideoAndGrowThePlayerToHoldIt)
{
    std::unique_ptr<CMMPlayerDlg> player = OpenPlayer();
    HWND combo = Item(*player, IDC_MMPLAYER_ZOOM);
    EXPECT_EQ(7, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(combo));
    const RECT startArea = AreaClient(*player);
    ASSERT_GE(startArea.right, kClip.cx * 2) << "the area must hold the 200% picture";

    // Choices that fit are centred at their size; 400% does not fit, so the player grows until
    // the area holds it and the video fills the area with its aspect kept.
    const struct
    {
        int level;
        SIZE video;
        bool grows;
    } cases[] = {{0, {40, 30}, false}, {1, {80, 60}, false}, {3, {160, 120}, false}, {6, {640, 480}, true}};
    for (const auto& c : cases)
    {
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(c.level), 0);
        SendMessageA(player->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MMPLAYER_ZOOM, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        const RECT area = AreaClient(*player);
        const RECT video = ChildRect(VideoWindow(*player));
        if (c.grows)
        {
            EXPECT_EQ("0,0,640,480", Text(area)) << c.level;
            EXPECT_EQ("0,0,640,480", Text(video)) << c.level;
        }
        else
        {
            EXPECT_EQ(Text(startArea), Text(area)) << c.level;
            const RECT centred = {(area.right - c.video.cx) / 2, (area.bottom - c.video.cy) / 2,
                                  (area.right - c.video.cx) / 2 + c.video.cx,
                                  (area.bottom - c.video.cy) / 2 + c.video.cy};
            EXPECT_EQ(Text(centred), Text(video)) << c.level;
        }
        EXPECT_EQ(c.level, player->GetZoomLevel());
        EXPECT_FALSE(Stretching(*player)) << c.level;
    }

    // An unknown level is kept but sizes nothing; a known one zooms at once.
    const RECT before = ChildRect(VideoWindow(*player));
    player->SetZoomLevel(7);
    EXPECT_EQ(7, player->GetZoomLevel());
    EXPECT_EQ(Text(before), Text(ChildRect(VideoWindow(*player))));
    player->SetZoomLevel(1);
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(80, SizeOf(ChildRect(VideoWindow(*player))).cx);
    EXPECT_EQ(60, SizeOf(ChildRect(VideoWindow(*player))).cy);
    player->DestroyWindow();
}

TEST_F(PlayerLayoutTest, StretchAndMaintainAspectFillTheAreaOrGiveTheZoomBack)
{
    std::unique_ptr<CMMPlayerDlg> player = OpenPlayer();
    const struct
    {
        const char* what;
        UINT command;
        BOOL fitVideo;
        BOOL aspect;
        bool fills;
        bool stretching;
    } steps[] = {
        {"stretch", ID_MMPLAYER_FIT_STRETCH, TRUE, FALSE, true, true},
        {"stretch again", ID_MMPLAYER_FIT_STRETCH, FALSE, TRUE, false, false},
        {"maintain aspect", ID_MMPLAYER_FIT_MAINTAIN_ASPECT, TRUE, TRUE, true, false},
        {"stretch while keeping the aspect", ID_MMPLAYER_FIT_STRETCH, TRUE, FALSE, true, true},
        {"maintain aspect while stretching", ID_MMPLAYER_FIT_MAINTAIN_ASPECT, TRUE, TRUE, true, false},
        {"maintain aspect again", ID_MMPLAYER_FIT_MAINTAIN_ASPECT, FALSE, TRUE, false, false},
    };
    for (const auto& s : steps)
    {
        Command(*player, s.command);
        EXPECT_EQ(s.fitVideo, player->GetFitVideoToPlayer()) << s.what;
        EXPECT_EQ(s.aspect, player->GetMaintainAspectRatio()) << s.what;
        const SIZE video = SizeOf(ChildRect(VideoWindow(*player)));
        const SIZE expected = s.fills ? SizeOf(AreaClient(*player)) : kClip;
        EXPECT_EQ(expected.cx, video.cx) << s.what;
        EXPECT_EQ(expected.cy, video.cy) << s.what;
        // A zoomed video keeps the flag it had: its window has the picture's own shape.
        if (s.fills)
        {
            EXPECT_EQ(s.stretching, Stretching(*player)) << s.what;
        }
    }
    player->DestroyWindow();
}

TEST_F(PlayerLayoutTest, ControlsFollowAResizedWindowAndTheVideoStaysCentred)
{
    std::unique_ptr<CMMPlayerDlg> player = OpenPlayer();
    const int ids[] = {IDC_MMPLAYER_VIDEO_AREA, IDC_MMPLAYER_SEEK,      IDR_MMPLAYER_TOOLBAR, IDC_MMPLAYER_MUTE,
                       IDC_MMPLAYER_VOLUME,     IDC_MMPLAYER_SEPARATOR, IDC_MMPLAYER_ZOOM,    IDC_MMPLAYER_STATUS_BAR};
    RECT before[8];
    for (size_t i = 0; i < 8; ++i)
        before[i] = ChildRect(Item(*player, ids[i]));
    RECT window;
    GetWindowRect(player->m_hWnd, &window);
    const int dx = 100;
    const int dy = 60;
    SetWindowPos(player->m_hWnd, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER);
    // How each control's edges moved: left, top, right, bottom.
    const struct
    {
        int l, t, r, b;
    } moves[] = {
        {0, 0, dx, dy},                    // the video area takes the added size
        {0, dy, dx, dy},                   // the seek slider stretches below it
        {0, dy, 0, dy},                    // the tool bar keeps the slider's left end
        {dx, dy, dx, dy},                  // mute and volume keep the slider's right end
        {dx, dy, dx, dy}, {0, dy, dx, dy}, // the separator keeps its distance to the bottom
        {0, dy, 0, dy},                    // the bottom row follows the separator
        {0, dy, dx, dy},                   // the status bar stays at the bottom
    };
    for (size_t i = 0; i < 8; ++i)
    {
        const RECT& b = before[i];
        const RECT expected = {b.left + moves[i].l, b.top + moves[i].t, b.right + moves[i].r, b.bottom + moves[i].b};
        EXPECT_EQ(Text(expected), Text(ChildRect(Item(*player, ids[i])))) << ids[i];
    }
    const RECT area = AreaClient(*player);
    const RECT video = ChildRect(VideoWindow(*player));
    EXPECT_EQ((area.right - kClip.cx) / 2, video.left);
    EXPECT_EQ((area.bottom - kClip.cy) / 2, video.top);
    player->DestroyWindow();
}

TEST_F(PlayerLayoutTest, AGrownWindowShowsTheVideoAreaBlackAroundTheVideo)
{
    std::unique_ptr<CMMPlayerDlg> player = OpenPlayer();
    RECT window;
    GetWindowRect(player->m_hWnd, &window);
    SetWindowPos(player->m_hWnd, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    // The area's margins around the video window, as the screen shows the dialog: nothing of
    // another control stays over them.
    const RECT area = ChildRect(Item(*player, IDC_MMPLAYER_VIDEO_AREA));
    RECT video;
    GetWindowRect(VideoWindow(*player), &video);
    MapWindowPoints(nullptr, player->m_hWnd, reinterpret_cast<POINT*>(&video), 2);
    RECT client;
    GetClientRect(player->m_hWnd, &client);
    int notBlack = 0;
    const bool black = WaitUntil(
        [&] {
            const std::vector<DWORD> shown = ClientPixels(player->m_hWnd, true);
            notBlack = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                {
                    const POINT p = {x, y};
                    if (!PtInRect(&video, p) && shown[static_cast<size_t>(y) * client.right + x] != 0)
                        ++notBlack;
                }
            return notBlack == 0;
        },
        5000, true);
    EXPECT_TRUE(black) << notBlack << " pixels of the area around the video are not black; area " << Text(area)
                       << ", video " << Text(video);
    player->DestroyWindow();
}

TEST_F(PlayerLayoutTest, WhileLockedTheWindowsKeepTheirPlacesAndTheLockStays)
{
    std::unique_ptr<CMMPlayerDlg> player = OpenPlayer();
    HWND video = VideoWindow(*player);
    const struct
    {
        const char* what;
        BOOL lock;
        bool kept;
    } cases[] = {{"locked", TRUE, true}, {"unlocked", FALSE, false}};
    for (const auto& c : cases)
    {
        player->SetLockWindowPos(c.lock);
        RECT window;
        GetWindowRect(player->m_hWnd, &window);
        const RECT videoBefore = ChildRect(video);
        SetWindowPos(player->m_hWnd, nullptr, window.left + 10, window.top + 10, window.right - window.left + 30,
                     window.bottom - window.top + 20, SWP_NOZORDER);
        SetWindowPos(video, nullptr, 1, 2, 30, 20, SWP_NOZORDER);
        RECT windowAfter;
        GetWindowRect(player->m_hWnd, &windowAfter);
        EXPECT_EQ(c.kept, Text(window) == Text(windowAfter)) << c.what;
        EXPECT_EQ(c.kept, Text(videoBefore) == Text(ChildRect(video))) << c.what;
        EXPECT_EQ(c.lock, player->IsLockWindowPos()) << c.what;
    }
    player->DestroyWindow();
}

TEST_F(PlayerLayoutTest, FullScreenComesWithCtrlEnterAndGoesWithAnyPlainKey)
{
    std::unique_ptr<CMMPlayerDlg> player = OpenPlayer();
    auto key = [&](UINT vk, bool control) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : player->m_hWnd, WM_KEYDOWN, vk, 1);
        PumpThroughPreTranslation();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    };
    const struct
    {
        const char* what;
        UINT vk;
        bool control;
        bool fullScreen;
    } steps[] = {
        {"Ctrl+Enter enters", VK_RETURN, true, true},
        {"Esc leaves", VK_ESCAPE, false, false},
        {"Ctrl+Enter again", VK_RETURN, true, true},
        {"a letter leaves", 'A', false, false},
        {"a plain key outside does nothing", 'A', false, false},
        {"Ctrl+Enter once more", VK_RETURN, true, true},
        {"Ctrl+Enter toggles back", VK_RETURN, true, false},
    };
    for (const auto& s : steps)
    {
        key(s.vk, s.control);
        EXPECT_TRUE(WaitUntil(
            [&] {
                PumpThroughPreTranslation();
                return (player->IsFullScreen() != FALSE) == s.fullScreen;
            },
            5000))
            << s.what;
        if (s.fullScreen)
        {
            // The keys that leave come to the dialog, not to the screen window.
            HWND focus = GetFocus();
            EXPECT_TRUE(focus == player->m_hWnd || IsChild(player->m_hWnd, focus)) << s.what;
        }
    }
    // A click on the video window leaves full screen too.
    Command(*player, ID_MMPLAYER_FULL_SCREEN);
    EXPECT_TRUE(player->IsFullScreen());
    SendMessageA(VideoWindow(*player), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(player->IsFullScreen());
    SendMessageA(VideoWindow(*player), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(player->IsFullScreen());
    player->DestroyWindow();
}

TEST_F(PlayerLayoutTest, APlayerToldToStartInFullScreenEntersItWhenShown)
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetStartFullScreen(TRUE);
    player.SetFileName(Narrow(s_clip->Path()).c_str(), TRUE);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    EXPECT_FALSE(player.IsFullScreen());
    player.ShowWindow(SW_SHOW);
    EXPECT_TRUE(WaitUntil(
        [&] {
            PumpThroughPreTranslation();
            return player.IsFullScreen() != FALSE;
        },
        5000));
    player.LeaveFullScreen();
    EXPECT_FALSE(player.IsFullScreen());
    player.DestroyWindow();
}

// Input as the system delivers it, to whichever window lies under the cursor or has the focus.
void Click(POINT at)
{
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

void PressKey(WORD vk)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = vk;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Started in full screen, the player goes back to its window on a click on the picture or on the
// black beside it, or on a plain key while the screen window has the keyboard (a window manager
// gives it to the new screen window), each delivered as real input is: to the window under the
// cursor or with the focus, which is the control's screen window or the picture's window in it,
// not the player's own video window.
TEST_F(PlayerLayoutTest, InFullScreenARealClickOrLetterKeyReturnsToTheWindow)
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetStartFullScreen(TRUE);
    player.SetFileName(Narrow(s_clip->Path()).c_str(), TRUE);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    player.ShowWindow(SW_SHOW);
    const POINT centre = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    const struct
    {
        const char* what;
        POINT click; // {-1, -1}: a key instead
        WORD vk;
    } cases[] = {
        {"a click on the picture", centre, 0},
        {"a click beside the picture", {4, 4}, 0},
        {"a letter key", {-1, -1}, 'A'},
        {"Esc", {-1, -1}, VK_ESCAPE},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!first)
            Command(player, ID_MMPLAYER_FULL_SCREEN);
        first = false;
        HWND screen = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                PumpThroughPreTranslation();
                screen = FindWindowW(L"VexoraPlayFullScreen", nullptr);
                return player.IsFullScreen() && screen && IsWindowVisible(screen);
            },
            5000));
        ASSERT_TRUE(WaitUntil(
            [&] {
                PumpThroughPreTranslation();
                HWND top = GetAncestor(WindowFromPoint(centre), GA_ROOT);
                return top == screen;
            },
            5000))
            << "the screen window does not cover the screen";
        if (c.click.x >= 0)
        {
            Click(c.click);
        }
        else
        {
            SetForegroundWindow(screen);
            PressKey(c.vk);
        }
        EXPECT_TRUE(WaitUntil(
            [&] {
                PumpThroughPreTranslation();
                return !player.IsFullScreen();
            },
            5000));
        // Back in the window: the screen window is gone and the player's video window shows.
        EXPECT_FALSE(IsWindow(screen));
        RECT video;
        GetWindowRect(VideoWindow(player), &video);
        const POINT inVideo = {(video.left + video.right) / 2, (video.top + video.bottom) / 2};
        EXPECT_EQ(player.m_hWnd, GetAncestor(WindowFromPoint(inVideo), GA_ROOT));
    }
    // A right click on the picture opens the context menu there and stays in full screen. The
    // menu runs its own loop on this thread: another thread sees it and closes it with Esc.
    Command(player, ID_MMPLAYER_FULL_SCREEN);
    ASSERT_TRUE(WaitUntil(
        [&] {
            PumpThroughPreTranslation();
            return player.IsFullScreen() &&
                   GetAncestor(WindowFromPoint(centre), GA_ROOT) == FindWindowW(L"VexoraPlayFullScreen", nullptr);
        },
        5000));
    std::atomic<bool> menuShown{false};
    std::thread watcher([&] {
        menuShown = WaitUntil(
            [] {
                HWND menu = FindWindowA("#32768", nullptr);
                return menu && IsWindowVisible(menu);
            },
            5000);
        PressKey(VK_ESCAPE);
    });
    SetCursorPos(centre.x, centre.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, input, sizeof(INPUT));
    WaitUntil(
        [&] {
            PumpThroughPreTranslation();
            return menuShown.load();
        },
        5000);
    watcher.join();
    EXPECT_TRUE(menuShown.load()) << "no context menu in full screen";
    EXPECT_TRUE(player.IsFullScreen());
    player.LeaveFullScreen();
    player.DestroyWindow();
}

TEST_F(PlayerLayoutTest, TheMinimumSizeIsTheFirstLayoutWithoutTheRowsTheFeaturesDrop)
{
    auto minimum = [](CMMPlayerDlg& player) {
        MINMAXINFO info = {};
        SendMessageA(player.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.ptMinTrackSize;
    };
    std::unique_ptr<CMMPlayerDlg> full = OpenPlayer(kFeatures);
    RECT window;
    GetWindowRect(full->m_hWnd, &window);
    const POINT fullMinimum = minimum(*full);
    // The 100% picture fits, so the window is still as first laid out.
    EXPECT_EQ(window.right - window.left, fullMinimum.x);
    EXPECT_EQ(window.bottom - window.top, fullMinimum.y);
    const int row =
        ChildRect(Item(*full, IDC_MMPLAYER_STATUS_BAR)).top - ChildRect(Item(*full, IDC_MMPLAYER_SEPARATOR)).top;
    // A resize asks for the limits: the player cannot be made smaller.
    SetWindowPos(full->m_hWnd, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(full->m_hWnd, &window);
    EXPECT_EQ(fullMinimum.x, window.right - window.left);
    EXPECT_EQ(fullMinimum.y, window.bottom - window.top);
    full->DestroyWindow();

    std::unique_ptr<CMMPlayerDlg> bare = OpenPlayer(0x80);
    const POINT bareMinimum = minimum(*bare);
    EXPECT_EQ(fullMinimum.x, bareMinimum.x);
    EXPECT_EQ(fullMinimum.y - row, bareMinimum.y);
    EXPECT_FALSE(IsWindowVisible(Item(*bare, IDC_MMPLAYER_SEPARATOR)));
    bare->DestroyWindow();
}

TEST_F(PlayerLayoutTest, PlacementModesApplyAndTrackingIgnoresAMinimisedWindow)
{
    // Larger than the player's minimum size, which every resize respects.
    const POINT at = {60, 50};
    const SIZE size = {560, 500};
    const struct
    {
        int mode;
        bool placed, sized, minimized, maximized;
    } cases[] = {
        {1, true, true, false, false},  {2, true, false, false, false}, {3, false, true, false, false},
        {4, false, false, true, false}, {5, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        CMMPlayerDlg player(nullptr, kFeatures, nullptr);
        player.SetWindowPlacement(&at, &size, &c.mode);
        player.SetFileName(Narrow(s_clip->Path()).c_str(), TRUE);
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        RECT window;
        GetWindowRect(player.m_hWnd, &window);
        EXPECT_EQ(c.placed, window.left == at.x && window.top == at.y) << c.mode;
        EXPECT_EQ(c.sized, window.right - window.left == size.cx && window.bottom - window.top == size.cy) << c.mode;
        EXPECT_EQ(c.minimized, IsIconic(player.m_hWnd) != FALSE) << c.mode;
        EXPECT_EQ(c.maximized, IsZoomed(player.m_hWnd) != FALSE) << c.mode;
        POINT pos;
        SIZE sz;
        int mode = -1;
        player.GetWindowPlacement(&pos, &sz, &mode);
        // Initialisation is not tracked: the caller reads back what it gave.
        EXPECT_EQ(c.mode, mode);
        EXPECT_EQ(at.x, pos.x) << c.mode;
        EXPECT_EQ(size.cx, sz.cx) << c.mode;
        player.DestroyWindow();
    }

    // Moves and sizes are remembered; a minimised window leaves them alone.
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName(Narrow(s_clip->Path()).c_str(), TRUE);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    player.ShowWindow(SW_SHOW);
    SetWindowPos(player.m_hWnd, nullptr, 70, 80, 520, 440, SWP_NOZORDER);
    POINT pos;
    SIZE sz;
    int mode = -1;
    player.GetWindowPlacement(&pos, &sz, &mode);
    EXPECT_EQ("70,80,520,440,1", std::to_string(pos.x) + "," + std::to_string(pos.y) + "," + std::to_string(sz.cx) +
                                     "," + std::to_string(sz.cy) + "," + std::to_string(mode));
    player.ShowWindow(SW_MINIMIZE);
    player.GetWindowPlacement(&pos, &sz, &mode);
    EXPECT_EQ("70,80,520,440,1", std::to_string(pos.x) + "," + std::to_string(pos.y) + "," + std::to_string(sz.cx) +
                                     "," + std::to_string(sz.cy) + "," + std::to_string(mode));
    player.ShowWindow(SW_RESTORE);
    player.ShowWindow(SW_MAXIMIZE);
    player.GetWindowPlacement(&pos, &sz, &mode);
    EXPECT_EQ(5, mode);
    player.DestroyWindow();
}

TEST_F(PlayerLayoutTest, RememberedValuesGoToTheControlAndComeBack)
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    // The defaults a caller reads back from a player it never changed.
    POINT pos;
    SIZE sz;
    int mode = -1;
    player.GetWindowPlacement(&pos, &sz, &mode);
    EXPECT_EQ("-1,-1,-1,-1,0", std::to_string(pos.x) + "," + std::to_string(pos.y) + "," + std::to_string(sz.cx) + "," +
                                   std::to_string(sz.cy) + "," + std::to_string(mode));
    EXPECT_TRUE(player.GetFitPlayerToVideo());
    EXPECT_FALSE(player.GetFitVideoToPlayer());
    EXPECT_TRUE(player.GetMaintainAspectRatio());
    EXPECT_EQ(3, player.GetZoomLevel());
    EXPECT_FALSE(player.IsLockWindowPos());
    EXPECT_FALSE(player.GetStartFullScreen());

    // Before the window exists, in the order a caller restores them; out-of-range sound values
    // are ignored.
    player.SetFitPlayerToVideo(FALSE);
    player.SetFitVideoToPlayer(TRUE, FALSE);
    player.SetBalance(-40);
    player.SetBalance(101);
    player.SetVolume(-12);
    player.SetVolume(-41);
    player.SetVolume(1);
    player.SetMute(TRUE);
    player.SetZoomLevel(5);
    player.SetLockWindowPos(TRUE);
    EXPECT_FALSE(player.GetFitPlayerToVideo());
    EXPECT_TRUE(player.GetFitVideoToPlayer());
    EXPECT_FALSE(player.GetMaintainAspectRatio());
    EXPECT_EQ(-40, player.GetBalance());
    EXPECT_EQ(-12, player.GetVolume());
    EXPECT_TRUE(player.GetMute());
    EXPECT_EQ(5, player.GetZoomLevel());
    EXPECT_TRUE(player.IsLockWindowPos());
    player.SetLockWindowPos(FALSE);
    player.SetMute(FALSE);
    EXPECT_FALSE(player.GetMute());

    // With the window up the sliders show them.
    player.SetFileName(Narrow(s_clip->Path()).c_str(), TRUE);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    player.SetVolume(-30);
    player.SetBalance(25);
    EXPECT_EQ(-30, SendMessageA(Item(player, IDC_MMPLAYER_VOLUME), TBM_GETPOS, 0, 0));
    EXPECT_EQ(25, SendMessageA(Item(player, IDC_MMPLAYER_BALANCE), TBM_GETPOS, 0, 0));
    EXPECT_EQ(5, SendMessageA(Item(player, IDC_MMPLAYER_ZOOM), CB_GETCURSEL, 0, 0));
    player.DestroyWindow();
}

} // namespace
