// The player on the toolkit's real play control with a disc folder, which the control plays
// through the DVD navigator (a stand-in registered under the platform navigator's class id: the
// platform's own opens no folder here): the open gives the disc state, the DVD Options items follow
// the navigator's prohibited operations and domain and their commands reach the navigator, and the
// navigator's events come back through the control to the player's disc handling.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CDVDAvailableState.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "ComApartment.h"
#include "CommandEnabled.h"
#include "DialogDriver.h"
#include "FileInfoClip.h"
#include "NarrowText.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "StandInNavigator.h"
#include "WaitUntil.h"

namespace {

class PlayerDiscToolkitTest : public ::testing::Test
{
protected:
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    StandInNavigator navigator;
    TempDiscFolder disc;

    void SetUp() override
    {
        RegisterToolkit();
        ASSERT_TRUE(navigator.Registered());
        CDVDAvailableState::ForgetCachedAnswers();
    }
    void TearDown() override { CDVDAvailableState::ForgetCachedAnswers(); }

    // A modeless player with the disc open: the toolkit chose the navigator, the player the disc
    // state.
    void OpenDisc(CMMPlayerDlg& player)
    {
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        player.SetFileName(Narrow(disc.index).c_str(), TRUE);
        PumpMessages();
        ASSERT_TRUE(player.GetState()->IsDVD());
        EXPECT_EQ(navigator.TakeCalls(), std::vector<std::string>{"SetDVDDirectory"});
    }
};

TEST_F(PlayerDiscToolkitTest, TheDiscStateFollowsTheNavigatorAndItsCommandsReachIt)
{
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    ASSERT_HRESULT_SUCCEEDED(navigator.Script(0x80, 4)); // in a title, next chapter forbidden
    OpenDisc(player);
    const struct
    {
        UINT id;
        int enabled;
    } items[] = {
        {ID_MMPLAYER_DVD_ROOT_MENU, 1}, {ID_MMPLAYER_DVD_TITLE_MENU, 1},       {ID_MMPLAYER_DVD_RESUME, 0},
        {ID_MMPLAYER_DVD_BACK, 1},      {ID_MMPLAYER_DVD_PREVIOUS_CHAPTER, 1}, {ID_MMPLAYER_DVD_NEXT_CHAPTER, 0},
    };
    for (const auto& item : items)
        EXPECT_EQ(item.enabled, Enabled(player, item.id)) << item.id;

    for (UINT id : {ID_MMPLAYER_DVD_ROOT_MENU, ID_MMPLAYER_DVD_TITLE_MENU, ID_MMPLAYER_DVD_PREVIOUS_CHAPTER})
        SendMessageA(player.m_hWnd, WM_COMMAND, id, 0);
    EXPECT_EQ((std::vector<std::string>{"ShowMenu 3", "ShowMenu 2", "PlayPrevChapter"}), navigator.TakeCalls());

    // In a menu: Resume and Back instead of the menus.
    ASSERT_HRESULT_SUCCEEDED(navigator.Script(0, 2)); // the manager's menu
    EXPECT_EQ(0, Enabled(player, ID_MMPLAYER_DVD_ROOT_MENU));
    EXPECT_EQ(1, Enabled(player, ID_MMPLAYER_DVD_RESUME));
    for (UINT id : {ID_MMPLAYER_DVD_RESUME, ID_MMPLAYER_DVD_BACK})
        SendMessageA(player.m_hWnd, WM_COMMAND, id, 0);
    EXPECT_EQ((std::vector<std::string>{"Resume", "ReturnFromSubmenu"}), navigator.TakeCalls());
    player.DestroyWindow();
}

TEST_F(PlayerDiscToolkitTest, TheNavigatorsEventsReachThePlayer)
{
    const std::string unexpected = "An unexpected error (possibly incorrectly authored content was encountered.\n"
                                   "Can't playback this DVD-Video disc.";
    const std::string region =
        "This DVD-Video disc Can't be played, because it is not authored to play in the current system region.\n"
        "The region mismatch may be fixed by changing the system region.\n\nDo you want to change system region now?";
    const struct
    {
        long error;
        int answer;
        std::string box;
        bool closes;
    } cases[] = {
        {1, IDOK, unexpected, true},
        // Yes: the toolkit is asked, and a disc in a folder has no region to change, so the disc
        // stays open and stopped.
        {4, IDYES, region, false},
    };
    for (const auto& c : cases)
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        ASSERT_HRESULT_SUCCEEDED(navigator.Script(0, 5)); // stopped
        OpenDisc(player);
        std::string text;
        std::string failures;
        bool answered = false;
        {
            AttendedRun attended;
            DialogDriver driver;
            driver.Expect([&](DriverWindow& box) {
                text = BoxText(box.Handle());
                box.Click(c.answer);
                answered = true;
            });
            driver.Start();
            ASSERT_HRESULT_SUCCEEDED(navigator.SendEvent(0x10C, c.error));
            EXPECT_TRUE(WaitUntil([&] { return answered; }, 20000, true)) << c.error;
            failures = driver.Finish();
        }
        PumpMessages();
        EXPECT_EQ("", failures) << c.error;
        EXPECT_EQ(c.box, text) << c.error;
        EXPECT_EQ(c.closes ? "" : Narrow(disc.index), std::string(player.GetFileName())) << c.error;
        EXPECT_EQ(!c.closes, player.GetState()->IsDVD() != 0) << c.error;
        player.DestroyWindow();
    }
}

} // namespace
