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
    void OpenDisc(CMMPlayerDlg& player) { OpenDisc(player, disc); }
    void OpenDisc(CMMPlayerDlg& player, const TempDiscFolder& which)
    {
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        player.SetFileName(Narrow(which.index).c_str(), TRUE);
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

// The system's region dialog: the stand-in storage property library beside the test program,
// which the toolkit loads from the program's folder before the system's.
class RegionDialogStandIn
{
public:
    RegionDialogStandIn()
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path);
        m_module = LoadLibraryA((folder.substr(0, folder.find_last_of('\\') + 1) + "storprop.dll").c_str());
    }
    ~RegionDialogStandIn()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    RegionDialogStandIn(const RegionDialogStandIn&) = delete;
    RegionDialogStandIn& operator=(const RegionDialogStandIn&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    void Answer(BOOL regionsMatch) { Export<void(WINAPI*)(BOOL)>("StandInRegionDialogScript")(regionsMatch); }
    // The runs since the last call, and the owner and drive of the last.
    LONG TakeCalls(HWND& owner, char& drive)
    {
        return Export<LONG(WINAPI*)(HWND*, CHAR*)>("StandInRegionDialogTakeCalls")(&owner, &drive);
    }

private:
    template <class Fn>
    Fn Export(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }
    HMODULE m_module = nullptr;
};

// Yes to the region question on a disc in the disc drive runs the drive's region dialog owned by
// the player: when the regions then match the player plays, else the disc stays open and stopped.
TEST_F(PlayerDiscToolkitTest, YesToTheRegionQuestionRunsTheDrivesRegionDialogAndPlaysWhenTheRegionsMatch)
{
    ASSERT_EQ(static_cast<UINT>(DRIVE_CDROM), GetDriveTypeA("R:\\")) << "the session's disc drive R: is missing";
    RegionDialogStandIn dialog;
    ASSERT_TRUE(dialog.Loaded());
    TempDiscFolder driveDisc("R:");
    const long kStopped = 1;
    const long kRunning = 3;
    for (BOOL regionsMatch : {TRUE, FALSE})
    {
        SCOPED_TRACE(regionsMatch);
        dialog.Answer(regionsMatch);
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        ASSERT_HRESULT_SUCCEEDED(navigator.Script(0, 5)); // stopped
        OpenDisc(player, driveDisc);
        bool answered = false;
        std::string failures;
        {
            AttendedRun attended;
            DialogDriver driver;
            driver.Expect([&](DriverWindow& box) {
                box.Click(IDYES);
                answered = true;
            });
            driver.Start();
            ASSERT_HRESULT_SUCCEEDED(navigator.SendEvent(0x10C, 4));
            EXPECT_TRUE(WaitUntil([&] { return answered; }, 20000, true));
            failures = driver.Finish();
        }
        PumpMessages();
        EXPECT_EQ("", failures);
        HWND owner = nullptr;
        char drive = 0;
        EXPECT_EQ(1, dialog.TakeCalls(owner, drive));
        EXPECT_EQ(player.m_hWnd, owner);
        EXPECT_EQ('R', drive);
        long state = 0;
        ASSERT_HRESULT_SUCCEEDED(player.GetPlayControl()->get_State(&state));
        EXPECT_EQ(regionsMatch ? kRunning : kStopped, state);
        EXPECT_TRUE(player.GetState()->IsDVD());
        player.DestroyWindow();
    }
}

} // namespace
