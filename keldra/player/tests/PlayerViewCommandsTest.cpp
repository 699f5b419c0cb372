// The View menu's commands on a scripted play control: the DV playback sizes reach the control
// and a DV source keeps playing across a change; the fitting and full-screen items show their
// options and enable as the media allows. While the lock flag is set, a move of the dialog or of
// its video window is one layout pass with the flag off.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CVxHRFailedException.h"
#include "ComApartment.h"
#include "PlayerResources.h"
#include "ScriptedPlayControl.h"

namespace {

// What a menu item's update says.
class ItemProbe : public CCmdUI
{
public:
    // Stays -1 if the update never calls the override, so a missing answer matches neither 0 nor
    // 1.
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

// The member order matters: the apartment, the control and its registration are built before the
// player and destroyed after it, so they outlast the dialog that uses them.
class PlayerViewCommandsTest : public ::testing::Test
{
protected:
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    ScriptedPlayControl control;
    ScriptedPlayControlRegistration registration{control};
    CMMPlayerDlg player{nullptr, 0x10E3BF, nullptr};

    void SetUp() override
    {
        ASSERT_TRUE(registration.Registered());
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        player.SetFileName("C:\\media\\clip.avi", TRUE);
    }
    void TearDown() override { player.DestroyWindow(); }

    ItemProbe Update(UINT id)
    {
        ItemProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(&player, FALSE);
        return probe;
    }
    // SendMessageA returns after the command is handled, so the control's call log is complete
    // when the test reads it.
    void Command(UINT id) { SendMessageA(player.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

TEST_F(PlayerViewCommandsTest, DVSizesReachTheControlAndADVSourceKeepsPlaying)
{
    // This value must come back in the log of each DV case, after the size; the source that is not
    // DV gets the size alone.
    control.dvKeepValue = 7;
    const struct
    {
        const char* what;
        VARIANT_BOOL dv;
        long state;
        UINT command;
        // After the size and the kept value, the former state is set again: state 3 ends with Run
        // and state 2 with Pause, while state 1, stopped, needs no further call.
        std::vector<std::string> calls;
    } cases[] = {
        {"not DV", VARIANT_FALSE, 3, ID_MMPLAYER_DV_FULL, {"DVSize 1000"}},
        {"DV running", VARIANT_TRUE, 3, ID_MMPLAYER_DV_HALF, {"DVSize 1001", "DVKeepValue 7", "Run"}},
        {"DV paused", VARIANT_TRUE, 2, ID_MMPLAYER_DV_QUARTER, {"DVSize 1002", "DVKeepValue 7", "Pause"}},
        {"DV stopped", VARIANT_TRUE, 1, ID_MMPLAYER_DV_DEFAULT, {"DVSize 0", "DVKeepValue 7"}},
        {"DV running, smallest", VARIANT_TRUE, 3, ID_MMPLAYER_DV_DC, {"DVSize 1003", "DVKeepValue 7", "Run"}},
    };
    for (const auto& c : cases)
    {
        control.dvSource = c.dv;
        control.state = c.state;
        control.calls.clear();
        Command(c.command);
        EXPECT_EQ(c.calls, control.calls) << c.what;
        EXPECT_EQ(control.dvSize, player.GetDVPlaybackSize()) << c.what;
        // The item is enabled for a DV source and checked at the control's size.
        for (UINT id = ID_MMPLAYER_DV_DEFAULT; id <= ID_MMPLAYER_DV_DC; ++id)
        {
            // The loop relies on the size commands having consecutive ids.
            const ItemProbe item = Update(id);
            EXPECT_EQ(c.dv != VARIANT_FALSE ? 1 : 0, item.enabled) << c.what << " " << id;
            // The check follows the size even when the source is not DV, so an item can be
            // disabled and checked at once.
            EXPECT_EQ(id == c.command ? 1 : 0, item.checked) << c.what << " " << id;
        }
    }
}

// The steps share one player and build on each other, so their order matters. The player starts
// with only Fit Player To Video on. Maintain Aspect and Stretch exclude each other, choosing the
// checked one again clears both, and neither touches Fit Player To Video.
TEST_F(PlayerViewCommandsTest, FittingItemsShowTheirOptions)
{
    // Checks of Fit Player To Video, Maintain Aspect Ratio and Stretch after each command.
    const struct
    {
        UINT command;
        int fitPlayer, aspect, stretch;
    } steps[] = {
        {ID_MMPLAYER_FIT_STRETCH, 1, 0, 1},         {ID_MMPLAYER_FIT_MAINTAIN_ASPECT, 1, 1, 0},
        {ID_MMPLAYER_FIT_MAINTAIN_ASPECT, 1, 0, 0}, {ID_MMPLAYER_FIT_PLAYER_TO_VIDEO, 0, 0, 0},
        {ID_MMPLAYER_FIT_STRETCH, 0, 0, 1},         {ID_MMPLAYER_FIT_STRETCH, 0, 0, 0},
        {ID_MMPLAYER_FIT_PLAYER_TO_VIDEO, 1, 0, 0},
    };
    for (const auto& s : steps)
    {
        Command(s.command);
        EXPECT_EQ(s.fitPlayer, Update(ID_MMPLAYER_FIT_PLAYER_TO_VIDEO).checked) << s.command;
        EXPECT_EQ(s.aspect, Update(ID_MMPLAYER_FIT_MAINTAIN_ASPECT).checked) << s.command;
        EXPECT_EQ(s.stretch, Update(ID_MMPLAYER_FIT_STRETCH).checked) << s.command;
    }
}

TEST_F(PlayerViewCommandsTest, FullScreenNeedsOpenVideo)
{
    const struct
    {
        const char* what;
        const char* name;
        long rendered;
        int enabled;
    } cases[] = {
        {"video", "C:\\media\\clip.avi", 0x3, 1},
        {"sound only", "C:\\media\\sound.avi", 0x1, 0},
        {"nothing open", "", 0x3, 0},
    };
    for (const auto& c : cases)
    {
        // Set before the file name, so the case's streams are in place whenever the player asks
        // for them during the open.
        control.rendered = c.rendered;
        player.SetFileName(c.name, TRUE);
        EXPECT_EQ(c.enabled, Update(ID_MMPLAYER_FULL_SCREEN).enabled) << c.what;
    }
}

// The log must show the lock going off (0) and on again (-1) exactly once per move, so a second
// layout pass set off by the first would fail the test. Without the lock, a move makes no logged
// call.
TEST_F(PlayerViewCommandsTest, AMoveWhileLockedIsOneLayoutPassWithTheLockOff)
{
    // The video window is a child of the video area, not of the dialog, hence the two lookups.
    HWND video = GetDlgItem(GetDlgItem(player.m_hWnd, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
    const struct
    {
        const char* what;
        HWND window;
        BOOL lock;
        std::vector<std::string> calls;
    } cases[] = {
        {"dialog, locked", player.m_hWnd, TRUE, {"LockWindowPos 0", "LockWindowPos -1"}},
        {"video window, locked", video, TRUE, {"LockWindowPos 0", "LockWindowPos -1"}},
        {"dialog, unlocked", player.m_hWnd, FALSE, {}},
        {"video window, unlocked", video, FALSE, {}},
    };
    for (const auto& c : cases)
    {
        // The lock is set before the log is cleared, so that setting it leaves no entry among the
        // expected calls.
        player.SetLockWindowPos(c.lock);
        control.calls.clear();
        SetWindowPos(c.window, nullptr, 5, 5, 50, 40, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(c.calls, control.calls) << c.what;
        // The player's own flag must end as it began, whatever the pass did to it meanwhile.
        EXPECT_EQ(c.lock, player.IsLockWindowPos()) << c.what;
    }
}

// Three of the pages set the lock before the page is shown and clear it afterwards; the audio
// decompressor page is shown without touching it.
TEST_F(PlayerViewCommandsTest, PagesThatResizeThePictureHoldTheLockWhileTheyAreUp)
{
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    const struct
    {
        const char* what;
        void (CMMPlayerDlg::*show)();
        std::vector<std::string> calls;
    } cases[] = {
        {"video effects",
         &CMMPlayerDlg::ShowVideoEffectsDialog,
         {"LockWindowPos -1", "ShowPropertyDialog 1", "LockWindowPos 0"}},
        {"audio effects",
         &CMMPlayerDlg::ShowAudioEffectsDialog,
         {"LockWindowPos -1", "ShowPropertyDialog 0", "LockWindowPos 0"}},
        {"video decompressor",
         &CMMPlayerDlg::ShowVideoDecompressorProperties,
         {"LockWindowPos -1", "ShowPropertyDialog 5", "LockWindowPos 0"}},
        {"audio decompressor", &CMMPlayerDlg::ShowAudioDecompressorProperties, {"ShowPropertyDialog 6"}},
    };
    for (const auto& c : cases)
    {
        control.calls.clear();
        // The scripted control refuses to show a page: the lock is cleared all the same.
        EXPECT_THROW((player.*c.show)(), CVxHRFailedException) << c.what;
        // Comparing the whole log also proves the order: the final LockWindowPos 0 has to come
        // even though showing the page failed and the exception left the method.
        EXPECT_EQ(c.calls, control.calls) << c.what;
        EXPECT_FALSE(player.IsLockWindowPos()) << c.what;
    }
}

} // namespace
