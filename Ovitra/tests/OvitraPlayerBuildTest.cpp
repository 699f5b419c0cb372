// The library's build of the player as StartPlayer shows it: its menu pruned for the library's
// callers with the View commands answering the library's ids, an Open URL dialog without Help,
// and the one window message the library registers. The dialog driver plays the user.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "MenuOutline.h"
#include "MessageRegistrations.h"
#include "OvitraLibrary.h"
#include "PlayerResources.h"

namespace {

const char kPlayerCaption[] = "Kova Multimedia Player";

// The library's features keep Full Screen and both fittings; no File item, no DV size and no
// Control item survives.
const char kPrunedMenu[] = "&File >\n"
                           "&View >\n"
                           "  &Full Screen\tAlt+Enter 40011\n"
                           "  -\n"
                           "  Fit &Player To Video 40007\n"
                           "  Fit &Video To Player >\n"
                           "    &Maintain Aspect Ratio 40009\n"
                           "    &Stretch 40010\n";

class OvitraPlayerBuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        ASSERT_NE(nullptr, library.StartPlayer());
    }

    ComApartment apartment{COINIT_APARTMENTTHREADED};
    OvitraLibrary library;
    PLAYERPARAMS params = MarkedParams(0);
};

TEST_F(OvitraPlayerBuildTest, TheMenuIsTheLibrarysAndItsViewCommandsAct)
{
    std::string menu;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& window) {
            menu = MenuOutline(::GetMenu(window.Handle()));
            // Fit Player To Video off, then Stretch: the block comes back with both.
            ::SendMessageA(window.Handle(), WM_COMMAND, ID_MMPLAYER_LIBRARY_FIT_PLAYER_TO_VIDEO, 0);
            ::SendMessageA(window.Handle(), WM_COMMAND, ID_MMPLAYER_LIBRARY_FIT_STRETCH, 0);
            window.Close();
        },
        kPlayerCaption);
    driver.Start();
    EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
    ASSERT_EQ("", driver.Finish());
    EXPECT_EQ(kPrunedMenu, menu);
    EXPECT_EQ(FALSE, params.bFitPlayerToVideo);
    EXPECT_EQ(TRUE, params.bFitVideoToPlayer);
    EXPECT_EQ(FALSE, params.bMaintainAspectRatio);
}

// Maintain Aspect Ratio under the library's id after Stretch: fitted with the aspect kept.
TEST_F(OvitraPlayerBuildTest, MaintainAspectRatioAnswersTheLibrarysId)
{
    params = MarkedParams(PPF_FITVIDEO);
    params.bFitVideoToPlayer = TRUE;
    params.bMaintainAspectRatio = FALSE;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& window) {
            ::SendMessageA(window.Handle(), WM_COMMAND, ID_MMPLAYER_LIBRARY_FIT_MAINTAIN_ASPECT, 0);
            window.Close();
        },
        kPlayerCaption);
    driver.Start();
    EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
    ASSERT_EQ("", driver.Finish());
    EXPECT_EQ(TRUE, params.bFitVideoToPlayer);
    EXPECT_EQ(TRUE, params.bMaintainAspectRatio);
}

TEST_F(OvitraPlayerBuildTest, TheOpenURLDialogHasNoHelp)
{
    HWND player = nullptr;
    bool help = true;
    bool ok = false;
    bool cancel = false;
    RECT cancelPlace = {};
    RECT dialogPlace = {};
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& window) {
            player = window.Handle();
            ::PostMessageA(player, WM_COMMAND, ID_MMPLAYER_OPEN_URL, 0);
        },
        kPlayerCaption);
    driver.Expect(
        [&](DriverWindow& window) {
            help = window.Exists(ID_MMPLAYER_HELP);
            ok = window.Visible(IDOK);
            cancel = window.Visible(IDCANCEL);
            cancelPlace = window.Rect(IDCANCEL);
            dialogPlace = window.ClientRect();
            window.Click(IDCANCEL);
            DriverWindow(player).Close();
        },
        "Open URL");
    driver.Start();
    EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
    ASSERT_EQ("", driver.Finish());
    EXPECT_FALSE(help);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(cancel);
    // Cancel has moved up to the right edge where Help stood.
    EXPECT_GT(cancelPlace.right, (dialogPlace.right * 9) / 10);
}

TEST_F(OvitraPlayerBuildTest, OnlyThePlayersNotificationMessageIsRegistered)
{
    MessageRegistrations registrations(library.Module());
    ASSERT_TRUE(registrations.Watching());
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) { window.Close(); }, kPlayerCaption);
    driver.Start();
    EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
    ASSERT_EQ("", driver.Finish());
    EXPECT_EQ(std::vector<std::string>{"MM_RWM_MMPLAYERDLG_PLAYERNOTIFICATION"}, registrations.Names("MM_RWM_"));
}

} // namespace
