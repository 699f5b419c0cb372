// The player on a scripted disc (the platform's navigator cannot play one here): the DVD Options
// items follow the disc's prohibited operations and its domain and reach the disc; the chapter
// answers are read at most once a second for all players together; the disc's events close the
// media with the error's text, ask the region question, or reset the seek slider.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CDVDAvailableState.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "ComApartment.h"
#include "CommandEnabled.h"
#include "DialogDriver.h"
#include "PlayerDvd.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "ScriptedPlayControl.h"

namespace {

const char kDisc[] = "D:\\VIDEO_TS\\VIDEO_TS.IFO";
const UINT kMenuItems[] = {ID_MMPLAYER_DVD_ROOT_MENU, ID_MMPLAYER_DVD_TITLE_MENU, ID_MMPLAYER_DVD_RESUME,
                           ID_MMPLAYER_DVD_BACK};

DWORD g_tick = 0;
DWORD WINAPI ScriptedTick()
{
    return g_tick;
}

class PlayerDiscTest : public ::testing::Test
{
protected:
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    ScriptedPlayControl control;
    ScriptedPlayControlRegistration registration{control};
    ScriptedDvd dvd;

    void SetUp() override
    {
        ASSERT_TRUE(registration.Registered());
        control.dvd = &dvd;
        g_tick = 0;
        CDVDAvailableState::ForgetCachedAnswers();
        CDVDAvailableState::SetTickSource(ScriptedTick);
    }
    void TearDown() override
    {
        CDVDAvailableState::SetTickSource(nullptr);
        CDVDAvailableState::ForgetCachedAnswers();
    }
    // A modeless player with the disc open and its delayed start run: the disc is playing. The
    // player shows while it opens the disc, as every player does (it starts a picture once it
    // shows), and is hidden again, so that the boxes a case drives are the only dialogs shown.
    static void OpenDisc(CMMPlayerDlg& player)
    {
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        player.ShowWindow(SW_SHOWNOACTIVATE);
        player.SetFileName(kDisc, TRUE);
        MSG msg;
        while (PeekMessageA(&msg, player.m_hWnd, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        player.ShowWindow(SW_HIDE);
        ASSERT_TRUE(player.GetState()->IsDVD());
    }
    static void DiscEvent(CMMPlayerDlg& player, long code, LONG_PTR parameter)
    {
        PlayerDvdEvent event = {code, parameter};
        SendMessageA(player.m_hWnd, CMMPlayerDlg::s_notificationMessage, 4, reinterpret_cast<LPARAM>(&event));
    }
};

TEST_F(PlayerDiscTest, DvdOptionsFollowTheProhibitedOperationsAndTheDomainAndReachTheDisc)
{
    const struct
    {
        long prohibited;
        long domain;
        HRESULT domainResult;
        int enabled[4]; // root menu, title menu, resume, back
    } cases[] = {
        {0, 4, S_OK, {1, 1, 0, 1}},                    // playing a title
        {0, 2, S_OK, {0, 0, 1, 1}},                    // in the manager's menu
        {0, 3, S_OK, {0, 0, 1, 1}},                    // in a title set's menu
        {0x800 | 0x40, 4, S_OK, {0, 1, 0, 0}},         // root menu and back forbidden
        {0x400 | 0x10000, 3, S_OK, {0, 0, 0, 1}},      // title menu and resume forbidden
        {0x40 | 0x80 | 0x1000, 4, S_OK, {1, 1, 0, 0}}, // other flags leave the menus alone
        {0, 4, E_FAIL, {0, 0, 0, 1}},                  // an unreadable domain disables what needs it
    };
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    OpenDisc(player);
    for (const auto& c : cases)
    {
        dvd.prohibited = c.prohibited;
        dvd.domain = c.domain;
        dvd.domainResult = c.domainResult;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(c.enabled[i], Enabled(player, kMenuItems[i])) << std::hex << c.prohibited << " " << i;
    }

    dvd.calls.clear();
    for (UINT id : kMenuItems)
        SendMessageA(player.m_hWnd, WM_COMMAND, id, 0);
    EXPECT_EQ((std::vector<std::string>{"ShowMenu 3", "ShowMenu 2", "Resume", "Back"}), dvd.calls);

    // Without a disc object nothing is enabled and the commands do nothing, silently.
    control.dvd = nullptr;
    for (UINT id : kMenuItems)
    {
        EXPECT_EQ(0, Enabled(player, id)) << id;
        SendMessageA(player.m_hWnd, WM_COMMAND, id, 0);
    }
    control.dvd = &dvd;
    player.DestroyWindow();
}

TEST_F(PlayerDiscTest, ChapterAnswersAreReadAtMostOnceASecondForAllPlayers)
{
    CMMPlayerDlg first(nullptr, 0x10E3BF, nullptr);
    CMMPlayerDlg second(nullptr, 0x10E3BF, nullptr);
    OpenDisc(first);
    OpenDisc(second);
    dvd.maskReads = 0;
    const struct
    {
        DWORD tick;
        long prohibited;
        int previous, next; // what every player shows
        int reads;          // mask reads so far
    } steps[] = {
        {5000, 0x80, 1, 0, 2}, // one read for each direction, for both players
        {5500, 0, 1, 0, 2},    // within the second: the stored answers
        {5999, 0x40, 1, 0, 2}, //
        {6000, 0x40, 0, 1, 4}, // 1000 ms later: read again
        {6999, 0, 0, 1, 4},    //
    };
    for (const auto& s : steps)
    {
        g_tick = s.tick;
        dvd.prohibited = s.prohibited;
        for (CMMPlayerDlg* player : {&first, &second})
        {
            EXPECT_EQ(s.previous, Enabled(*player, ID_MMPLAYER_DVD_PREVIOUS_CHAPTER)) << s.tick;
            EXPECT_EQ(s.next, Enabled(*player, ID_MMPLAYER_DVD_NEXT_CHAPTER)) << s.tick;
            // The tool bar's stepping buttons ask the same stored answers.
            EXPECT_EQ(s.previous, Enabled(*player, ID_MMPLAYER_GO_TO_START)) << s.tick;
            EXPECT_EQ(s.next, Enabled(*player, ID_MMPLAYER_GO_TO_END)) << s.tick;
        }
        EXPECT_EQ(s.reads, dvd.maskReads) << s.tick;
    }

    dvd.calls.clear();
    SendMessageA(first.m_hWnd, WM_COMMAND, ID_MMPLAYER_DVD_PREVIOUS_CHAPTER, 0);
    SendMessageA(first.m_hWnd, WM_COMMAND, ID_MMPLAYER_DVD_NEXT_CHAPTER, 0);
    EXPECT_EQ((std::vector<std::string>{"PreviousChapter", "NextChapter"}), dvd.calls);
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(PlayerDiscTest, DiscErrorsCloseTheDiscAndShowTheirText)
{
    const struct
    {
        long code;
        LONG_PTR parameter;
        const char* box; // null: no box, the disc stays open
        bool closes;
    } cases[] = {
        {0x10C, 1,
         "An unexpected error (possibly incorrectly authored content was encountered.\n"
         "Can't playback this DVD-Video disc.",
         true},
        {0x10C, 2, "Key exchange for DVD copy protection failed.\nCan't playback this DVD-Video disc.", true},
        {0x10C, 3, "This DVD-Video disc is incorrectly authored for v1.0  of the spec.\nCan't playback this disc.",
         true},
        {0x10C, 5,
         "Player parental level is set lower than the lowest parental level available in this DVD-Video "
         "content.\nCan't playback this DVD-Video disc.",
         true},
        {0x10C, 6,
         "This DVD-Video content is protected by Macrovision. The system does not satisfy Macrovision "
         "requirement.\nCan't continue playing this disc.",
         true},
        {0x10C, 7,
         "No DVD-Video disc can be played on this system, because the system region does not match the decoder "
         "region.\nPlease contact the manufacturer of this system.",
         true},
        {0x10C, 8,
         "This DVD-Video disc Can't be played on this system, because it is not authored to be played in the "
         "installed decoder's region.\nCan't playback this DVD-Video disc.",
         true},
        {0x118, 0, nullptr, true},  // the disc was ejected
        {0x10C, 0, nullptr, false}, // error codes the player does not know
        {0x10C, 9, nullptr, false},
        {0x109, 1, nullptr, false}, // other events
    };
    for (const auto& c : cases)
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        OpenDisc(player);
        std::string text;
        std::string failures;
        {
            AttendedRun attended;
            DialogDriver driver;
            if (c.box)
                driver.Expect([&](DriverWindow& box) {
                    text = BoxText(box.Handle());
                    box.Click(IDOK);
                });
            driver.Start();
            DiscEvent(player, c.code, c.parameter);
            failures = driver.Finish();
        }
        const std::string what = std::to_string(c.code) + "/" + std::to_string(c.parameter);
        EXPECT_EQ("", failures) << what;
        EXPECT_EQ(c.box ? c.box : "", text) << what;
        EXPECT_EQ(c.closes ? "" : kDisc, std::string(player.GetFileName())) << what;
        EXPECT_EQ(!c.closes, player.GetState()->IsDVD() != 0) << what;
        player.DestroyWindow();
    }
}

TEST_F(PlayerDiscTest, ARegionMismatchAsksWhetherToChangeTheRegion)
{
    const char* const question =
        "This DVD-Video disc Can't be played, because it is not authored to play in the current system region.\n"
        "The region mismatch may be fixed by changing the system region.\n\nDo you want to change system region now?";
    const struct
    {
        int answer;
        HRESULT changeResult;
        std::vector<std::string> discCalls;
        std::vector<std::string> controlCalls;
    } cases[] = {
        {IDYES, S_OK, {"ChangeRegion"}, {"Stop", "Run"}},
        {IDYES, E_FAIL, {"ChangeRegion"}, {"Stop"}},
        {IDNO, S_OK, {}, {"Stop"}},
    };
    for (const auto& c : cases)
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        OpenDisc(player);
        dvd.changeRegionResult = c.changeResult;
        dvd.regionOwner = 0;
        dvd.calls.clear();
        control.calls.clear();
        std::string text;
        std::string failures;
        {
            AttendedRun attended;
            DialogDriver driver;
            driver.Expect([&](DriverWindow& box) {
                text = BoxText(box.Handle());
                box.Click(c.answer);
            });
            driver.Start();
            DiscEvent(player, 0x10C, 4);
            failures = driver.Finish();
        }
        EXPECT_EQ("", failures) << c.answer;
        EXPECT_EQ(question, text) << c.answer;
        EXPECT_EQ(c.discCalls, dvd.calls) << c.answer;
        EXPECT_EQ(c.controlCalls, control.calls) << c.answer;
        if (!c.discCalls.empty())
        {
            EXPECT_EQ(static_cast<long>(reinterpret_cast<LONG_PTR>(player.m_hWnd)), dvd.regionOwner);
        }
        EXPECT_EQ(kDisc, std::string(player.GetFileName())) << c.answer;
        player.DestroyWindow();
    }
}

TEST_F(PlayerDiscTest, ChangedValidOperationsResetTheSeekSlider)
{
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    OpenDisc(player);
    HWND seek = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_SEEK);
    SendMessageA(player.m_hWnd, CMMPlayerDlg::s_notificationMessage, 2, 5000);
    ASSERT_EQ(5000, SendMessageA(seek, TBM_GETPOS, 0, 0));
    control.seekCapabilities = 0; // the disc no longer seeks
    DiscEvent(player, 0x108, 0);
    EXPECT_EQ(0, SendMessageA(seek, TBM_GETPOS, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(seek));
    EXPECT_EQ(kDisc, std::string(player.GetFileName()));
    player.DestroyWindow();
}

} // namespace
