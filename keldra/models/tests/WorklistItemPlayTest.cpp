// A worklist item played in the real player dialog on the toolkit's real play control: a missing
// file is refused before any dialog, a recording plays between the application's restored and
// saved player values, in full screen or not as asked, and a file the player cannot open is
// reported with the item's text.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKeldraItemModel.h"
#include "FileInfoResources.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "MMPlacementMode.h"
#include "PlayerPanes.h"
#include "PlayerResources.h"
#include "TempPath.h"
#include "TestRecordings.h"
#include "WaitUntil.h"
#include "WorklistTestSupport.h"

namespace {

// Runs the item's modal windows on the test's own thread while a DialogDriver, given its steps and
// started beforehand, watches the window and closes it. The play call returns only after that, so
// results gathered in the driver's steps and in the services' restore and save hooks are checked
// afterwards. The cases share one recording made before the first of them. Window enumeration by
// thread tells whether a dialog or a full-screen window exists at a given moment.
const RECT kRegion = {40, 40, 200, 160};
const char kCannotPlayText[] =
    "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed.";
// Where the application's remembered values put the player, and where the user moves it.
const POINT kRestoredPosition = {37, 29};
// Differs from the restored position in both coordinates, so a saved position that merely repeats
// the restored one is noticed.
const POINT kMovedPosition = {91, 73};

BOOL CALLBACK FindScreenCover(HWND window, LPARAM found)
{
    RECT r;
    // The topmost style sets a full-screen window apart from an ordinary maximised one. The
    // rectangle is compared with <= and >= because a window that reaches beyond the primary screen
    // covers it as well.
    if (IsWindowVisible(window) && (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) &&
        GetWindowRect(window, &r) && r.left <= 0 && r.top <= 0 && r.right >= GetSystemMetrics(SM_CXSCREEN) &&
        r.bottom >= GetSystemMetrics(SM_CYSCREEN))
    {
        *reinterpret_cast<bool*>(found) = true;
        // FALSE ends the enumeration at the first match. The flag is never set back here, so the
        // caller has to start it at false.
        return FALSE;
    }
    return TRUE;
}

// Whether a visible topmost window of the thread covers the whole screen, as the play control's
// full-screen window does.
bool ScreenCoveredBy(DWORD threadId)
{
    bool covered = false;
    EnumThreadWindows(threadId, FindScreenCover, reinterpret_cast<LPARAM>(&covered));
    return covered;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    // A longer class name is cut to 15 characters and so cannot equal the six of \"#32770\", the
    // system's dialog class. If the call fails, the empty string does not match either.
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    *reinterpret_cast<bool*>(found) = strcmp(className, "#32770") == 0;
    // Each window overwrites the flag, which works only because the enumeration stops at the first
    // dialog; going on would let a later window clear it.
    return *reinterpret_cast<bool*>(found) ? FALSE : TRUE;
}

// Whether the thread has a dialog window, shown or not, as the player is while it runs.
bool DialogOf(DWORD threadId)
{
    // Must start false: for a thread without windows the callback never runs.
    bool found = false;
    EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

class WorklistItemPlayTest : public ::testing::Test
{
protected:
    // One recording for the whole program's cases; it also registers the toolkit's modules.
    static void SetUpTestSuite()
    {
        // This apartment serves the recording alone and ends with the function; each test opens
        // its own through the fixture member.
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_recording.reset(new TempPath(L"worklist-play.avi"));
        Broadcast completed{};
        RecordScreen(kRegion, s_recording->Path(), 1.5, completed);
    }
    static void TearDownTestSuite() { s_recording.reset(); }

    // A failed recording does not stop the suite by itself. This fatal check in SetUp makes each
    // test skip its body instead of playing a file that is not there.
    void SetUp() override { ASSERT_TRUE(s_recording->Exists()) << "no recording"; }

    // The item on the recording.
    void NameRecording()
    {
        const CString path(Narrow(s_recording->Path()).c_str());
        CVxFileUtility files;
        item->SetFolder(files.GetPath(path));
        item->SetFileName(files.GetFileName(path));
    }

    // Members are destroyed in reverse order: the item goes before the services it was built on,
    // and the apartment goes last.
    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    RefPtr<CKeldraItemModel> item{new CKeldraItemModel(services)};
    TestFolder folder{"worklist_item_play"};

    static std::unique_ptr<TempPath> s_recording;
};

std::unique_ptr<TempPath> WorklistItemPlayTest::s_recording;

// A pointer to member lets one loop run the same checks over several play methods.
typedef void (CKeldraItemModel::*PlayCall)(CWnd*);

TEST_F(WorklistItemPlayTest, MissingFileIsRefusedBeforeAnyPlayer)
{
    item->SetFolder(folder.Path());
    item->SetFileName("absent.avi");
    for (PlayCall play :
         {&CKeldraItemModel::Play, &CKeldraItemModel::PlayNormalSize, &CKeldraItemModel::PlayFullScreen})
    {
        try
        {
            (item.Get()->*play)(nullptr);
            // Non-fatal, so the remaining play methods are still tried.
            ADD_FAILURE() << "a missing file was played";
        }
        catch (const CVxItemNotFoundException& e)
        {
            EXPECT_STREQ(e.GetText(), "File not found.");
        }
    }
    EXPECT_TRUE(services.playerCalls.empty()) << "a player was set up";
}

TEST_F(WorklistItemPlayTest, RecordingPlaysBetweenRestoredAndSavedPlayerValues)
{
    NameRecording();
    RefPtr<CKeldraAppSettingsModel> settings;
    services.GetSettingsModel(settings);
    // Play follows the setting, so it appears with both values. The other two get the value
    // opposite to what they do, so a method that consulted the setting would fail its row.
    const struct
    {
        const char* what;
        PlayCall play;
        BOOL wholeScreenSetting;
        bool fullScreen;
    } cases[] = {
        {"Play, whole screen set", &CKeldraItemModel::Play, TRUE, true},
        {"Play, whole screen not set", &CKeldraItemModel::Play, FALSE, false},
        {"PlayNormalSize, whole screen set", &CKeldraItemModel::PlayNormalSize, TRUE, false},
        {"PlayFullScreen, whole screen not set", &CKeldraItemModel::PlayFullScreen, FALSE, true},
    };
    // Taken here because the dialog runs on this thread; the hooks and driver steps ask about it
    // by this id whatever thread they run on.
    const DWORD testThread = GetCurrentThreadId();
    for (const auto& c : cases)
    {
        settings->SetPlayWholeScreen(c.wholeScreenSetting);
        services.playerCalls.clear();
        // What the dialog looked like to the application before and after its run.
        bool windowAtRestore = true;
        // Both flags start true so that a hook that is never called fails the EXPECT_FALSE checks.
        bool windowAtSave = true;
        POINT saved = {};
        // The hooks capture this round's locals by reference, so every round installs new ones
        // before it plays.
        services.onRestorePlayer = [&](KeldraPlayerSettings& player) {
            windowAtRestore = DialogOf(testThread);
            player.position = kRestoredPosition;
            player.placementMode = MMPlacementPosition;
        };
        services.onSavePlayer = [&](const KeldraPlayerSettings& player) {
            windowAtSave = DialogOf(testThread);
            saved = player.position;
        };

        bool playing = false;
        bool covered = false;
        RECT shownAt = {};
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            // On a timeout this is false and the steps go on to close the window, so the play call
            // can still return and the failure is reported below.
            playing = WaitUntil([&] { return PlayerStateText(window.Handle()) == "Playing"; }, 20000);
            // Full screen comes when the player is shown; normal size never brings it.
            covered = c.fullScreen ? WaitUntil([&] { return ScreenCoveredBy(testThread); }, 10000)
                                   : ScreenCoveredBy(testThread);
            // Read before the move, since it is compared with the restored position.
            shownAt = window.WindowRect();
            // SWP_NOSIZE makes the two zeros irrelevant; only the position changes.
            SetWindowPos(window.Handle(), nullptr, kMovedPosition.x, kMovedPosition.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            window.Close();
        });
        // Has to come before the play call, which blocks until the driver closes the dialog.
        driver.Start();
        (item.Get()->*c.play)(nullptr);
        EXPECT_EQ("", driver.Finish()) << c.what;

        EXPECT_TRUE(playing) << c.what;
        EXPECT_EQ(c.fullScreen, covered) << c.what;
        EXPECT_EQ((std::vector<std::string>{"restore", "save"}), services.playerCalls) << c.what;
        EXPECT_FALSE(windowAtRestore) << c.what << ": restored into a dialog already up";
        EXPECT_FALSE(windowAtSave) << c.what << ": saved from a dialog still up";
        EXPECT_EQ(kRestoredPosition.x, shownAt.left) << c.what;
        EXPECT_EQ(kRestoredPosition.y, shownAt.top) << c.what;
        EXPECT_EQ(kMovedPosition.x, saved.x) << c.what << ": the values of the run were not saved";
        EXPECT_EQ(kMovedPosition.y, saved.y) << c.what;
        EXPECT_FALSE(ScreenCoveredBy(testThread)) << c.what << ": full screen outlived the player";
    }
}

TEST_F(WorklistItemPlayTest, FileThePlayerCannotOpenGivesTheItemsTextAfterSaving)
{
    item->SetFolder(folder.Path());
    item->SetFileName("garbage.avi");
    // The file exists, so the check for a missing file passes and the failure has to come from the
    // player itself.
    WriteFile(item->GetFullPath(), "this is no movie of any kind");
    for (PlayCall play : {&CKeldraItemModel::PlayNormalSize, &CKeldraItemModel::PlayFullScreen})
    {
        services.playerCalls.clear();
        try
        {
            (item.Get()->*play)(nullptr);
            ADD_FAILURE() << "the player took a file it cannot open";
        }
        catch (const CVxItemNotFoundException&)
        {
            // This handler precedes the general one; the other way round, a not-found exception
            // derived from CVxException would be judged by its text only.
            ADD_FAILURE() << "the file is there";
        }
        catch (const CVxException& e)
        {
            EXPECT_STREQ(e.GetText(), kCannotPlayText);
        }
        // The values are saved even though nothing was played, so restore and save stay paired on
        // the failing path.
        EXPECT_EQ((std::vector<std::string>{"restore", "save"}), services.playerCalls);
    }
}

TEST_F(WorklistItemPlayTest, PropertiesShowTheFileInformationSheetOnlyForAFileThatIsThere)
{
    item->SetFolder(folder.Path());
    item->SetFileName("absent.avi");
    try
    {
        item->ShowProperties(nullptr);
        ADD_FAILURE() << "a sheet for a missing file";
    }
    catch (const CVxItemNotFoundException& e)
    {
        EXPECT_STREQ(e.GetText(), "File not found.");
    }

    // The item is still named absent.avi. With no such file in the recording's folder, the new
    // name changes only what the item stores.
    NameRecording();
    std::string shownName;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& window) {
            // The General page names the file.
            shownName = window.Text(IDC_MMFILEINFO_FILE_NAME);
            window.Close();
        },
        "File Information");
    driver.Start();
    item->ShowProperties(nullptr);
    EXPECT_EQ("", driver.Finish());
    EXPECT_NE(std::string::npos, shownName.find("worklist-play.avi")) << shownName;
}

} // namespace
