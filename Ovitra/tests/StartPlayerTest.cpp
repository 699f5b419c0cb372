// StartPlayer without a medium: what a bad block gives, and how each input flag places and sets
// up the player and comes back in the block once the user closes it (the dialog driver plays
// the user).
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <thread>

#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "OvitraLibrary.h"

namespace {

const char kEmptyCaption[] = "Kova Multimedia Player";

BOOL CALLBACK CountVisible(HWND window, LPARAM count)
{
    if (::IsWindowVisible(window))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int VisibleWindowsOfThisThread()
{
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountVisible, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(StartPlayerTest, ANullBlockReturns2AndShowsNothing)
{
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    EXPECT_EQ(2, library.StartPlayer()(nullptr, nullptr));
    EXPECT_EQ(0, VisibleWindowsOfThisThread());
}

// An outside caller may set PPF_FILENAME and leave the name null: the player opens with
// nothing, and the call leaves the thread's COM as it found it (here: not started).
TEST(StartPlayerTest, TheNameFlagWithANullNameShowsThePlayerWithNothingOpen)
{
    RegisterModules();
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    PLAYERPARAMS params = MarkedParams(PPF_FILENAME);
    int result = 0;
    std::string caption;
    std::string failures;
    HRESULT comAfter = E_FAIL;
    std::thread caller([&] {
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            caption = window.Caption();
            window.Close();
        });
        driver.Start();
        result = library.StartPlayer()(nullptr, &params);
        failures = driver.Finish();
        comAfter = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(comAfter))
            ::CoUninitialize();
    });
    caller.join();
    EXPECT_EQ("", failures);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(kEmptyCaption, caption);
    EXPECT_EQ(0xFFFFu, params.dwFlags);
    EXPECT_EQ(nullptr, params.pszFileName);
    // A multithreaded start would fail had the call left its apartment behind.
    EXPECT_EQ(S_OK, comAfter);
}

TEST(StartPlayerTest, AMissingFileEndsWith101AndTheBlockIsStillWrittenBack)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    RegisterModules();
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    PLAYERPARAMS params = MarkedParams(PPF_FILENAME | PPF_ZOOM);
    params.pszFileName = "C:\\no such folder\\missing.avi";
    params.dwZoomLevel = 16;
    EXPECT_EQ(101, library.StartPlayer()(nullptr, &params));
    EXPECT_EQ(0, VisibleWindowsOfThisThread());
    EXPECT_EQ(0xFFFFu, params.dwFlags);
    EXPECT_EQ(16u, params.dwZoomLevel);
    EXPECT_EQ(FALSE, params.bMute);
}

// What the player's window showed while the user looked.
struct Seen
{
    RECT window;
    bool zoomed;
    bool iconic;
};

struct FlagCase
{
    const char* name;
    PLAYERPARAMS params;
    // The expected window: its position when left or top is set, its size when right is.
    RECT window;
    bool zoomed;
    bool iconic;
    // The user moves the window here before closing it (when left is set).
    POINT moveTo;
    PLAYERPARAMS expected;
};

void PrintTo(const FlagCase& test, std::ostream* out)
{
    *out << test.name;
}

PLAYERPARAMS With(DWORD flags, void (*set)(PLAYERPARAMS&))
{
    PLAYERPARAMS params = MarkedParams(flags);
    set(params);
    return params;
}

// What the player writes back when nothing was given: its own defaults (fit the player to the
// video, keep the aspect ratio, 100% zoom, centred, full volume, sound on); the placement
// fields are those it was given, since the window did not move after it was placed.
PLAYERPARAMS Defaults(void (*set)(PLAYERPARAMS&))
{
    PLAYERPARAMS params = MarkedParams(0xFFFF);
    params.bMaximized = FALSE;
    params.bMinimized = FALSE;
    params.bFitPlayerToVideo = TRUE;
    params.dwZoomLevel = 8;
    params.nBalance = 0;
    params.nVolume = 0;
    params.bMute = FALSE;
    params.bFitVideoToPlayer = FALSE;
    params.bMaintainAspectRatio = TRUE;
    set(params);
    return params;
}

void Nothing(PLAYERPARAMS&)
{
}

void PlacedAt60x50Sized700x600(PLAYERPARAMS& p)
{
    p.x = 60;
    p.y = 50;
    p.cx = 700;
    p.cy = 600;
}

const FlagCase kFlagCases[] = {
    {"MaximizedWithoutTheFlagSetFallsThroughToPositionAndSize",
     With(PPF_MAXIMIZED | PPF_POSITION | PPF_SIZE,
          [](PLAYERPARAMS& p) {
              PlacedAt60x50Sized700x600(p);
              p.bMaximized = FALSE;
          }),
     {60, 50, 760, 650},
     false,
     false,
     {0, 0},
     Defaults(PlacedAt60x50Sized700x600)},
    // Maximized comes before minimized; the placement fields stay as they were.
    {"Maximized",
     With(PPF_MAXIMIZED | PPF_MINIMIZED, [](PLAYERPARAMS& p) { p.bMaximized = TRUE; }),
     {0, 0, 0, 0},
     true,
     false,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) { p.bMaximized = TRUE; })},
    {"Minimized",
     With(PPF_MINIMIZED | PPF_POSITION, [](PLAYERPARAMS& p) { p.bMinimized = TRUE; }),
     {0, 0, 0, 0},
     false,
     true,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) { p.bMinimized = TRUE; })},
    {"PositionOnly",
     With(PPF_POSITION,
          [](PLAYERPARAMS& p) {
              p.x = 70;
              p.y = 40;
          }),
     {70, 40, 0, 0},
     false,
     false,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) {
         p.x = 70;
         p.y = 40;
     })},
    {"SizeOnly",
     With(PPF_SIZE,
          [](PLAYERPARAMS& p) {
              p.cx = 720;
              p.cy = 620;
          }),
     {0, 0, 720, 620},
     false,
     false,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) {
         p.cx = 720;
         p.cy = 620;
     })},
    // The window the user moved is where the block says it is, neither maximized nor minimized.
    {"TheUserMovesTheWindow",
     With(PPF_POSITION | PPF_SIZE, PlacedAt60x50Sized700x600),
     {60, 50, 760, 650},
     false,
     false,
     {90, 80},
     Defaults([](PLAYERPARAMS& p) {
         p.x = 90;
         p.y = 80;
         p.cx = 700;
         p.cy = 600;
     })},
    // Two bits name no level: the zoom in effect comes back.
    {"ZoomOfTwoBitsIsIgnored",
     With(PPF_ZOOM, [](PLAYERPARAMS& p) { p.dwZoomLevel = 3; }),
     {0, 0, 0, 0},
     false,
     false,
     {0, 0},
     Defaults(Nothing)},
    {"Zoom200",
     With(PPF_ZOOM, [](PLAYERPARAMS& p) { p.dwZoomLevel = 16; }),
     {0, 0, 0, 0},
     false,
     false,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) { p.dwZoomLevel = 16; })},
    {"Sound",
     With(PPF_BALANCE | PPF_VOLUME | PPF_MUTE,
          [](PLAYERPARAMS& p) {
              p.nBalance = -40;
              p.nVolume = -12;
              p.bMute = TRUE;
          }),
     {0, 0, 0, 0},
     false,
     false,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) {
         p.nBalance = -40;
         p.nVolume = -12;
         p.bMute = TRUE;
     })},
    // Out of range: the player keeps its own values.
    {"SoundOutOfRange",
     With(PPF_BALANCE | PPF_VOLUME,
          [](PLAYERPARAMS& p) {
              p.nBalance = 101;
              p.nVolume = 1;
          }),
     {0, 0, 0, 0},
     false,
     false,
     {0, 0},
     Defaults(Nothing)},
    {"Fitting",
     With(PPF_FITPLAYER | PPF_FITVIDEO,
          [](PLAYERPARAMS& p) {
              p.bFitPlayerToVideo = FALSE;
              p.bFitVideoToPlayer = TRUE;
              p.bMaintainAspectRatio = FALSE;
          }),
     {0, 0, 0, 0},
     false,
     false,
     {0, 0},
     Defaults([](PLAYERPARAMS& p) {
         p.bFitPlayerToVideo = FALSE;
         p.bFitVideoToPlayer = TRUE;
         p.bMaintainAspectRatio = FALSE;
     })},
};

class StartPlayerFlagTest : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(StartPlayerFlagTest, PlacesAndSetsUpThePlayerAndWritesBackWhatItEndedWith)
{
    const FlagCase& test = GetParam();
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    RegisterModules();
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    PLAYERPARAMS params = test.params;
    Seen seen = {};
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        seen = {window.WindowRect(), ::IsZoomed(window.Handle()) != FALSE, ::IsIconic(window.Handle()) != FALSE};
        if (test.moveTo.x)
            ::SetWindowPos(window.Handle(), nullptr, test.moveTo.x, test.moveTo.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        window.Close();
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
    ASSERT_EQ("", driver.Finish());

    EXPECT_EQ(test.zoomed, seen.zoomed);
    EXPECT_EQ(test.iconic, seen.iconic);
    if (test.window.left || test.window.top)
    {
        EXPECT_EQ(test.window.left, seen.window.left);
        EXPECT_EQ(test.window.top, seen.window.top);
    }
    if (test.window.right)
    {
        EXPECT_EQ(test.window.right - test.window.left, seen.window.right - seen.window.left);
        EXPECT_EQ(test.window.bottom - test.window.top, seen.window.bottom - seen.window.top);
    }

    const PLAYERPARAMS& expected = test.expected;
    EXPECT_EQ(0xFFFFu, params.dwFlags);
    EXPECT_EQ(expected.x, params.x);
    EXPECT_EQ(expected.y, params.y);
    EXPECT_EQ(expected.cx, params.cx);
    EXPECT_EQ(expected.cy, params.cy);
    EXPECT_EQ(expected.bMaximized, params.bMaximized);
    EXPECT_EQ(expected.bMinimized, params.bMinimized);
    EXPECT_EQ(expected.bFitPlayerToVideo, params.bFitPlayerToVideo);
    EXPECT_EQ(expected.dwZoomLevel, params.dwZoomLevel);
    EXPECT_EQ(expected.nBalance, params.nBalance);
    EXPECT_EQ(expected.nVolume, params.nVolume);
    EXPECT_EQ(expected.bMute, params.bMute);
    EXPECT_EQ(expected.bFitVideoToPlayer, params.bFitVideoToPlayer);
    EXPECT_EQ(expected.bMaintainAspectRatio, params.bMaintainAspectRatio);
}

INSTANTIATE_TEST_SUITE_P(Flags, StartPlayerFlagTest, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

} // namespace
