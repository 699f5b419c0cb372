// The player dialog on a scripted play control (registered under the toolkit's class id):
// opens that fail end the dialog with 101 and report undecodable streams; a COM error during
// an open leaves nothing loaded and the same name can be tried again; the control's
// notifications drive the status bar, the seek slider and the caption; the playback commands
// reach the control.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CVxSliderEx.h"
#include "CVxVolumeSlider.h"
#include "CPlayerState.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "ScriptedPlayControl.h"
#include "VxErrorTexts.h"
#include "WaitUntil.h"

namespace {

// Runs a CMMPlayerDlg against a ScriptedPlayControl and compares what the window shows with what
// the control was told to answer and which calls it logged. DoModal blocks, so those tests start a
// DialogDriver first; its callbacks store what they see in locals and close the window, and the
// checks follow. Elsewhere a modeless player is created, sent messages directly and destroyed at
// the end. Scripted answers are set before the step that asks for them, and the call log is
// cleared where only later calls count.
const DWORD kFeatures = 0x10E3BF;
const HRESULT kCannotRender = static_cast<HRESULT>(0x80040218);
const HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002);
// The first field is the code ZZZZ in hexadecimal. The cases pair this subtype with FOURCC MP42
// and with 0 as well, which shows that the box takes its code from the separate FOURCC value and
// not from the subtype.
const wchar_t kSomeSubtype[] = L"{5A5A5A5A-0000-0010-8000-00AA00389B71}";

// Packs the first character into the lowest byte, so "MP42" gives 0x3234504D. The casts through
// unsigned char keep a character above 0x7F from spreading its sign into the higher bytes. The
// string must hold at least four characters.
long FourCC(const char* code)
{
    return static_cast<long>(static_cast<DWORD>(static_cast<unsigned char>(code[0])) |
                             static_cast<DWORD>(static_cast<unsigned char>(code[1])) << 8 |
                             static_cast<DWORD>(static_cast<unsigned char>(code[2])) << 16 |
                             static_cast<DWORD>(static_cast<unsigned char>(code[3])) << 24);
}

class PlayerDialogTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse: COM is initialised before the
    // control is registered, and the registration, which refers to the control, goes first at the
    // end.
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    ScriptedPlayControl control;
    ScriptedPlayControlRegistration registration{control};

    void SetUp() override { ASSERT_TRUE(registration.Registered()); }

    // Delivers a notification synchronously, so its effect can be read as soon as this returns.
    // The tests use kind 0 for a state change, 1 for an error with its HRESULT, 2 for a position
    // and 3 for a selection with its start in the low word and its end in the high word.
    static void Notify(HWND player, WPARAM kind, LPARAM value)
    {
        SendMessageA(player, CMMPlayerDlg::s_notificationMessage, kind, value);
    }
    // The delayed start has run: the control is playing and a state notice says so.
    static bool WaitPlaying(HWND player)
    {
        // Each try sends a state notice before it reads the pane, so the text reflects the
        // player's state at that moment and not an earlier notice.
        return WaitUntil(
            [&] {
                Notify(player, 0, 0);
                return PaneText(player, 0) == "Playing";
            },
            10000);
    }
};

// Two outcomes are told apart. When the source itself fails, the dialog ends on its own with 101,
// after a box if a video subtype is known. When the source opens but its audio has no decoder, the
// box is only a warning and the player runs on until it is closed, which gives IDCANCEL. With both
// streams undecodable (0x3), only the video is named.
TEST_F(PlayerDialogTest, AnOpenThatFailsEndsTheDialogWith101AfterNamingWhatCannotBeDecoded)
{
    const struct
    {
        const char* what;
        HRESULT source;
        long unrendered;
        const wchar_t* videoSubtype;
        long fourCC;
        const wchar_t* audioSubtype;
        const char* box; // null: no box
        INT_PTR result;
    } cases[] = {
        {"missing file", kFileNotFound, 0, L"", 0, L"", nullptr, 101},
        {"ZZZZ video", kCannotRender, 0x2, kSomeSubtype, FourCC("ZZZZ"), L"",
         "Could not play video, required codec is not installed\nFOURCC: ZZZZ.", 101},
        {"bytes in file order", kCannotRender, 0x3, kSomeSubtype, FourCC("MP42"), kSomeSubtype,
         "Could not play video, required codec is not installed\nFOURCC: MP42.", 101},
        {"video without FOURCC", kCannotRender, 0x2, kSomeSubtype, 0, L"",
         "Could not play video, required codec is not installed.", 101},
        {"null video subtype", kCannotRender, 0x2, L"00000000-0000-0000-0000-000000000000", FourCC("ZZZZ"), L"",
         nullptr, 101},
        {"audio without decoder", S_OK, 0x1, L"", 0, kSomeSubtype,
         "Could not play audio, required codec is not installed.", IDCANCEL},
    };
    for (const auto& c : cases)
    {
        // The control is shared by all cases, so every scripted answer is set anew; one left over
        // would leak into the next case.
        control.sourceResult = c.source;
        control.unrendered = c.unrendered;
        control.unrenderedVideoSubtype = c.videoSubtype;
        control.unrenderedFourCC = c.fourCC;
        control.unrenderedAudioSubtype = c.audioSubtype;
        control.calls.clear();

        std::string boxText;
        std::string boxCaption;
        INT_PTR result = 0;
        std::string failures;
        {
            CMMPlayerDlg player(nullptr, kFeatures, nullptr);
            player.SetFileName("C:\\media\\clip.avi", TRUE);
            if (c.box)
            {
                // The driver is set up only for cases with a box. In the others the dialog must
                // end without help.
                AttendedRun attended;
                DialogDriver driver;
                driver.Expect([&](DriverWindow& box) {
                    boxCaption = box.Caption();
                    boxText = BoxText(box.Handle());
                    box.Click(IDOK);
                });
                // After the audio warning the player itself is still open, so a second step has to
                // close it or DoModal would not return.
                if (c.result == IDCANCEL)
                    driver.Expect([](DriverWindow& window) { window.Close(); });
                driver.Start();
                result = player.DoModal();
                failures = driver.Finish();
            }
            else
            {
                result = player.DoModal();
            }
            // A failed open clears the file name, while the player that was merely closed still
            // holds it.
            EXPECT_EQ(c.result == 101 ? "" : "C:\\media\\clip.avi", std::string(player.GetFileName())) << c.what;
        }
        EXPECT_EQ("", failures) << c.what;
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.box ? c.box : "", boxText) << c.what;
        if (c.box)
        {
            EXPECT_EQ("Kova Multimedia Player", boxCaption) << c.what;
        }
        // Exactly one call shows that the source was tried and that a failure did not lead to a
        // second try.
        EXPECT_EQ(1, std::count(control.calls.begin(), control.calls.end(), "Source C:\\media\\clip.avi")) << c.what;
    }
}

// The source succeeds here and the duration query fails, so the error strikes in the middle of an
// open. Unlike a failing source, it does not end the dialog: the box shows the text of the HRESULT
// and the player stays until it is closed.
TEST_F(PlayerDialogTest, AComErrorDuringAnOpenIsShownAndTheSameNameCanBeOpenedAgain)
{
    control.durationResult = E_OUTOFMEMORY;
    std::string boxText;
    // Starts as TRUE so that the test fails unless the state is really read after the run.
    BOOL loadedInside = TRUE;
    std::string failures;
    INT_PTR result = 0;
    {
        CMMPlayerDlg player(nullptr, kFeatures, nullptr);
        player.SetFileName("C:\\media\\clip.avi", TRUE);
        {
            AttendedRun attended;
            DialogDriver driver;
            driver.Expect([&](DriverWindow& box) {
                boxText = BoxText(box.Handle());
                box.Click(IDOK);
            });
            driver.Expect([](DriverWindow& window) { window.Close(); });
            driver.Start();
            result = player.DoModal();
            failures = driver.Finish();
        }
        loadedInside = player.GetState()->IsFile();
    }
    EXPECT_EQ("", failures);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(std::string(GetHResultText(E_OUTOFMEMORY)), boxText);
    EXPECT_FALSE(loadedInside);

    // A modeless player: the same name after the failure opens; once loaded it is left alone.
    control.durationResult = E_OUTOFMEMORY;
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    // There is no AttendedRun around this call, so the error's box does not wait for an answer.
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    EXPECT_FALSE(player.GetState()->IsFile());
    // The name is kept although nothing is loaded. Comparing names alone would therefore take the
    // next call for a repeat and skip it; the player has to look at its loaded state too.
    EXPECT_EQ("C:\\media\\clip.avi", std::string(player.GetFileName()));
    control.durationResult = S_OK;
    // Drops the calls of the failed attempt, so the count below belongs to the second one alone.
    control.calls.clear();
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    EXPECT_TRUE(player.GetState()->IsFile());
    EXPECT_EQ(1, std::count(control.calls.begin(), control.calls.end(), "Source C:\\media\\clip.avi"));
    control.calls.clear();
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    // Opening the loaded name again must not touch the control at all, since even a Stop or a
    // Reset would interrupt playback.
    EXPECT_TRUE(control.calls.empty());
    player.DestroyWindow();
}

TEST_F(PlayerDialogTest, NotificationsDriveTheStatusBarTheSeekSliderAndTheCaption)
{
    // These give the pane's text: 600 seconds read as 00:10:00.000 and 65.25 as 00:01:05.250.
    control.duration = 600.0;
    control.position = 65.25;
    struct Seen
    {
        bool playing = false;
        std::string caption, state, position, closedCaption, closedState;
        // None of the expected values is -1, so a read that never happened shows up in the checks.
        LRESULT thumb = -1, selStart = -1, selEnd = -1;
    } seen;
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        HWND h = window.Handle();
        seen.playing = WaitPlaying(h);
        seen.caption = window.Caption();
        seen.state = PaneText(h, 0);
        // The thumb takes the 5000 from the notice, but the time in the pane is the control's own
        // position of 65.25 seconds, so the two values are deliberately unrelated.
        Notify(h, 2, 5000);
        seen.thumb = SendMessageA(window.Item(IDC_MMPLAYER_SEEK), TBM_GETPOS, 0, 0);
        seen.position = PaneText(h, 1);
        Notify(h, 3, MAKELPARAM(1000, 9000));
        seen.selStart = SendMessageA(window.Item(IDC_MMPLAYER_SEEK), TBM_GETSELSTART, 0, 0);
        seen.selEnd = SendMessageA(window.Item(IDC_MMPLAYER_SEEK), TBM_GETSELEND, 0, 0);
        Notify(h, 1, E_FAIL); // an error closes the media; its box is skipped unattended
        seen.closedCaption = window.Caption();
        seen.closedState = PaneText(h, 0);
        window.Close();
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(seen.playing);
    EXPECT_EQ("Playing - clip.avi", seen.caption);
    EXPECT_EQ("Playing", seen.state);
    EXPECT_EQ(5000, seen.thumb);
    EXPECT_EQ(" 00:01:05.250/00:10:00.000 ", seen.position);
    EXPECT_EQ(1000, seen.selStart);
    EXPECT_EQ(9000, seen.selEnd);
    EXPECT_EQ("Kova Multimedia Player", seen.closedCaption);
    EXPECT_EQ("Not Ready", seen.closedState);
    // The error clears the name as well as the state, so the same file could be opened afresh.
    EXPECT_EQ("", std::string(player.GetFileName()));
    EXPECT_FALSE(player.GetState()->IsFile());
}

// Sends each command in a chosen playback state, because Pause, Forward and Rewind act differently
// when running and when paused. The control's log is then compared as a whole, so a missing, extra
// or reordered call fails the test.
TEST_F(PlayerDialogTest, PlaybackCommandsReachTheControlAndSetTheToolBar)
{
    struct Buttons
    {
        LRESULT play, pause, stop;
    };
    std::vector<Buttons> buttons;
    std::vector<LRESULT> repeatStates;
    bool playing = false;
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        HWND h = window.Handle();
        HWND bar = GetDlgItem(h, IDR_MMPLAYER_TOOLBAR);
        playing = WaitPlaying(h);
        // SendMessage returns after the handler has run, so the commands reach the control
        // strictly in the order written here.
        auto command = [&](UINT id) { SendMessageA(h, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
        auto readButtons = [&] {
            // The state notice makes the player bring its tool bar up to date before the buttons
            // are read.
            Notify(h, 0, 0);
            buttons.push_back({SendMessageA(bar, TB_ISBUTTONENABLED, ID_MMPLAYER_PLAY, 0),
                               SendMessageA(bar, TB_ISBUTTONENABLED, ID_MMPLAYER_PAUSE, 0),
                               SendMessageA(bar, TB_ISBUTTONENABLED, ID_MMPLAYER_STOP, 0)});
        };
        readButtons(); // running
        command(ID_MMPLAYER_STOP);
        readButtons(); // stopped
        command(ID_MMPLAYER_PLAY);
        command(ID_MMPLAYER_PAUSE);   // running: pauses
        readButtons();                // paused
        command(ID_MMPLAYER_FORWARD); // paused video steps a frame
        command(ID_MMPLAYER_REWIND);
        command(ID_MMPLAYER_PAUSE); // paused: runs
        command(ID_MMPLAYER_GO_TO_END);
        // The scripted medium is 10 seconds long unless told otherwise: 10 - 5 gives "Position 5".
        // The Forward from the start below logs the same text, from 0 + 5.
        command(ID_MMPLAYER_REWIND); // running: five seconds back from the end
        command(ID_MMPLAYER_GO_TO_START);
        command(ID_MMPLAYER_FORWARD);
        command(ID_MMPLAYER_MARK_SELECTION_START); // no action of its own
        // Turning repeat on logs "PlayOnce 0" and turning it off logs "PlayOnce -1", the COM value
        // for true, so the control's flag is the opposite of the button's.
        command(ID_MMPLAYER_REPEAT);
        repeatStates.push_back(SendMessageA(bar, TB_GETSTATE, ID_MMPLAYER_REPEAT, 0));
        command(ID_MMPLAYER_REPEAT);
        repeatStates.push_back(SendMessageA(bar, TB_GETSTATE, ID_MMPLAYER_REPEAT, 0));
        window.Close();
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(playing);
    // The first seven calls come from creating the player, opening the file and the delayed start;
    // the last Stop and Reset come from closing it. Marking the selection start adds no entry
    // between the second "Position 5" and "PlayOnce 0".
    const std::vector<std::string> expected = {"CreationOption 0",
                                               "LockWindowPos 0",
                                               "Stop",
                                               "Reset",
                                               "Source C:\\media\\clip.avi",
                                               "Pause",
                                               "Run",
                                               "Stop",
                                               "Run",
                                               "Pause",
                                               "StepForward",
                                               "StepBack",
                                               "Run",
                                               "GoToEnd",
                                               "Position 5",
                                               "GoToStart",
                                               "Position 5",
                                               "PlayOnce 0",
                                               "PlayOnce -1",
                                               "Stop",
                                               "Reset"};
    EXPECT_EQ(expected, control.calls);
    // Stops the test on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(3u, buttons.size());
    // Each row is in the order play, pause, stop. Pause stays enabled while paused because it also
    // resumes.
    const bool running[] = {false, true, true}, stopped[] = {true, false, false}, paused[] = {true, false, true};
    const bool* states[] = {running, stopped, paused};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(states[i][0], buttons[i].play != 0) << i;
        EXPECT_EQ(states[i][1], buttons[i].pause != 0) << i;
        EXPECT_EQ(states[i][2], buttons[i].stop != 0) << i;
    }
    const std::vector<LRESULT> repeat = {TBSTATE_CHECKED | TBSTATE_ENABLED, TBSTATE_ENABLED};
    EXPECT_EQ(repeat, repeatStates);
}

} // namespace

namespace {

TEST_F(PlayerDialogTest, ToolTipsTakeTheSecondPartOfTheStringOfTheirId)
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    const struct
    {
        UINT id;
        const char* tip; // null: no string, not handled
    } cases[] = {{ID_MMPLAYER_PLAY, "Play"},
                 {ID_MMPLAYER_GO_TO_START, "Go to Start"},
                 {ID_MMPLAYER_MARK_SELECTION_END, "Mark Selection End"},
                 {ID_MMPLAYER_REPEAT, "Repeat"},
                 {IDC_MMPLAYER_SEEK, nullptr}};
    for (const auto& c : cases)
    {
        // Both forms of the request are tried, as the structure behind the pointer depends on the
        // notification code and not on whether SendMessageA or SendMessageW carries it.
        NMTTDISPINFOA narrow = {};
        narrow.hdr.hwndFrom = player.m_hWnd;
        narrow.hdr.idFrom = c.id;
        narrow.hdr.code = TTN_NEEDTEXTA;
        // A request that is not handled must leave this text alone, which tells it apart from an
        // empty tip.
        std::strcpy(narrow.szText, "unset");
        SendMessageA(player.m_hWnd, WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&narrow));
        EXPECT_STREQ(c.tip ? c.tip : "unset", narrow.szText) << c.id;

        NMTTDISPINFOW wide = {};
        wide.hdr.hwndFrom = player.m_hWnd;
        wide.hdr.idFrom = c.id;
        wide.hdr.code = TTN_NEEDTEXTW;
        wcscpy(wide.szText, L"unset");
        SendMessageA(player.m_hWnd, WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&wide));
        char text[80] = "";
        // Converted so that one table of narrow texts serves both forms.
        WideCharToMultiByte(CP_ACP, 0, wide.szText, -1, text, sizeof(text), nullptr, nullptr);
        EXPECT_STREQ(c.tip ? c.tip : "unset", text) << c.id;
    }
    player.DestroyWindow();
}

} // namespace

namespace {

// The update of one command, as a menu or a bar would ask it.
class EnableProbe : public CCmdUI
{
public:
    // Stays -1 if no handler answers, which differs from both disabled (0) and enabled (1).
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

// Asks the player through the same routing a menu would use. As in MFC, FALSE keeps a command
// without a handler from being disabled, so that case would show as -1.
int PlayDiscEnabled(CMMPlayerDlg& player)
{
    EnableProbe probe;
    probe.m_nID = ID_MMPLAYER_PLAY_DISC;
    probe.DoUpdate(&player, FALSE);
    return probe.enabled;
}

// Play DVD or VCD, answering the one box it shows; the box's text, or the driver's failures.
std::string PlayDiscAndReadTheBox(CMMPlayerDlg& player)
{
    std::string text;
    AttendedRun attended;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& box) {
        text = BoxText(box.Handle());
        box.Click(IDOK);
    });
    // The driver has to be running first, because the SendMessage below does not return until the
    // box has been closed.
    driver.Start();
    SendMessageA(player.m_hWnd, WM_COMMAND, ID_MMPLAYER_PLAY_DISC, 0);
    const std::string failures = driver.Finish();
    // Returning the failures in place of the text makes them appear in the caller's comparison.
    return failures.empty() ? text : failures;
}

TEST_F(PlayerDialogTest, PlayDvdOrVcdIsDisabledAndSaysSoWhenNoDriveHoldsADisc)
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    EXPECT_EQ(0, PlayDiscEnabled(player));
    // The command is sent directly, so it runs although its item is disabled; the handler has to
    // check for a disc by itself.
    EXPECT_EQ("Can't play VCD or DVD.", PlayDiscAndReadTheBox(player));
    EXPECT_EQ("", std::string(player.GetFileName()));
    player.DestroyWindow();
}

// A player whose drive holds a disc at a fixed path.
class PlayerWithDisc : public CMMPlayerDlg
{
public:
    PlayerWithDisc() : CMMPlayerDlg(nullptr, kFeatures, nullptr) {}

private:
    // Replaces the search of the drives. The player calls it through the virtual function, so both
    // the item's state and the command see this path.
    CString FindDisc() const override { return "D:\\VIDEO_TS\\VIDEO_TS.IFO"; }
};

// A failed open ends the dialog with 101 when a file was given up front, but here the window must
// survive, with nothing loaded and no name kept.
TEST_F(PlayerDialogTest, ADiscThatCannotBeOpenedSaysSoAndThePlayerStaysOpen)
{
    control.sourceResult = kFileNotFound;
    PlayerWithDisc player;
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    EXPECT_EQ(1, PlayDiscEnabled(player));
    EXPECT_EQ("Can't play file", PlayDiscAndReadTheBox(player));
    EXPECT_EQ(1, std::count(control.calls.begin(), control.calls.end(), "Source D:\\VIDEO_TS\\VIDEO_TS.IFO"));
    EXPECT_TRUE(::IsWindow(player.m_hWnd));
    EXPECT_FALSE(player.GetState()->IsFile());
    EXPECT_EQ("", std::string(player.GetFileName()));
    player.DestroyWindow();
}

} // namespace

namespace {

// CB_GETLBTEXT takes no buffer size, so the items must fit in 64 characters with the terminator. A
// wrong index leaves the text empty.
std::string ComboItem(HWND combo, int item)
{
    char text[64] = "";
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(PlayerDialogTest, VolumeBalanceRateAndSeekFollowTheControl)
{
    control.volume = -5000; // quieter than the slider reaches
    control.slowestRate = 0.5;
    control.fastestRate = 2.0;
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    HWND volume = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_VOLUME);
    HWND balance = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_BALANCE);
    HWND rate = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_RATE);
    // The control counts in hundredths of a decibel and the slider in whole decibels. -5000 would
    // be -50, beyond the slider's quiet end at -20, so the player stops there and writes -20 * 100
    // = -2000 back to the control.
    EXPECT_EQ(-20, SendMessageA(volume, TBM_GETPOS, 0, 0));
    EXPECT_EQ(-2000, control.volume);
    EXPECT_TRUE(IsWindowEnabled(volume));

    // Plays the slider's part: it sends the player the request for a tip, then reads the text the
    // player left in the slider object. FromHandlePermanent returns the object attached to the
    // window, which the two readers cast to its real class.
    auto tip = [&](HWND slider, UINT code, CString (*read)(CWnd*)) {
        NMHDR header = {slider, static_cast<UINT_PTR>(GetDlgCtrlID(slider)), code};
        SendMessageA(player.m_hWnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        return std::string(read(CWnd::FromHandlePermanent(slider)));
    };
    auto volumeTip = [](CWnd* w) { return static_cast<CVxVolumeSlider*>(w)->GetTipText(); };
    auto balanceTip = [](CWnd* w) { return static_cast<CVxSliderEx*>(w)->GetTipText(); };
    const struct
    {
        long value;
        const char* tip;
    } volumes[] = {{-4000, "0%"}, {0, "100%"}, {-2000, "50%"}, {-100, "97%"}},
      balances[] = {{-10000, "100% Left"}, {500, "05% Right"}, {0, "Center"}, {2500, "25% Right"}};
    // MulDiv rounds: 100 hundredths quieter is 2.5 percent quieter, shown as 97%.
    for (const auto& c : volumes)
    {
        // Only the control's value changes and the thumb is not moved, so the tip must come from
        // the control. The percentage runs over 4000 hundredths: -2000 is halfway and reads 50%.
        control.volume = c.value;
        EXPECT_EQ(c.tip, tip(volume, CVxVolumeSlider::kTipTextCode, volumeTip)) << c.value;
    }
    for (const auto& c : balances)
    {
        // Here 100 units make one percent, written with at least two digits: 500 reads "05%
        // Right".
        control.balance = c.value;
        EXPECT_EQ(c.tip, tip(balance, CVxSliderEx::kTipTextCode, balanceTip)) << c.value;
    }

    // Only the rates the medium supports, "Normal" selected; a choice reaches the control.
    ASSERT_EQ(3, SendMessageA(rate, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("1/2x", ComboItem(rate, 0));
    EXPECT_EQ("Normal", ComboItem(rate, 1));
    EXPECT_EQ("2x", ComboItem(rate, 2));
    EXPECT_EQ(1, SendMessageA(rate, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(rate));
    control.calls.clear();
    // Selecting by message does not raise CBN_SELCHANGE, so the notification is sent by hand. The
    // sliders below need WM_HSCROLL for the same reason.
    SendMessageA(rate, CB_SETCURSEL, 2, 0);
    SendMessageA(player.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MMPLAYER_RATE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(rate));
    // The sliders write whole decibels and percents in the control's units.
    SendMessageA(volume, TBM_SETPOS, TRUE, -10);
    SendMessageA(player.m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(volume));
    SendMessageA(balance, TBM_SETPOS, TRUE, -30);
    SendMessageA(player.m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(balance));
    // The seek slider writes the relative position.
    HWND seek = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_SEEK);
    SendMessageA(seek, TBM_SETPOS, TRUE, 2500);
    SendMessageA(player.m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(seek));
    // The sliders' -10 and -30 arrive multiplied by 100, while the seek position passes through
    // unchanged.
    EXPECT_EQ((std::vector<std::string>{"Rate 2", "Volume -1000", "Balance -3000", "RelativePosition 2500"}),
              control.calls);

    // Nothing open: the sound controls are disabled.
    player.SetFileName("", TRUE);
    EXPECT_FALSE(IsWindowEnabled(volume));
    EXPECT_FALSE(IsWindowEnabled(balance));
    EXPECT_FALSE(IsWindowEnabled(rate));
    player.DestroyWindow();
}

} // namespace
