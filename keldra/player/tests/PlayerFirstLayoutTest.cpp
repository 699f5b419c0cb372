// The player's first layout of a video of any size, as a user meets it: files of a known picture
// written by the toolkit's own AVI mux (uncompressed 24- and 32-bit, bottom-up and top-down, and
// the screen codec's), opened in the modal dialog with the remembered options, checked while the
// picture plays: the window's size, the video window's place in the video area, and the picture
// on the screen, whole, in its place and its shape, with no black where it should be. Full
// screen keeps the picture's shape unless the user chose Stretch. A window that takes the work
// area takes its place too, wherever a task bar leaves it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CMMPlayerDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "NarrowText.h"
#include "PatternClip.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

const DWORD kFeatures = 0x10E3BF;
// Three pictures of two seconds: the picture stays up while a row is checked.
const int kFrames = 3;
const double kFrameSeconds = 2.0;
const DWORD kWaitMs = 20000;

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

SIZE SizeOf(const RECT& r)
{
    return {r.right - r.left, r.bottom - r.top};
}

RECT Centred(SIZE area, SIZE size)
{
    const LONG left = (area.cx - size.cx) / 2;
    const LONG top = (area.cy - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

RECT WorkArea()
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// What the window does with the video and how the picture shows in the area.
enum class Window
{
    Kept,
    Grown,
    WorkArea,
};
enum class Picture
{
    Zoomed,   // the video window is the zoomed video's size, centred
    Shaped,   // the video window fills the area, the picture keeps its shape in it
    Stretched // the video window and the picture fill the area
};

struct Options
{
    int zoomLevel;
    BOOL fitPlayerToVideo;
    BOOL fitVideoToPlayer;
    BOOL maintainAspect;
};
const Options kDefaults = {3, TRUE, FALSE, TRUE};

struct Row
{
    const char* what;
    PatternCoding coding;
    SIZE video;
    Options options;
    Window window;
    Picture picture;
};

// The dialog's window and video area as first laid out, before any video.
struct FirstLayout
{
    SIZE window;
    SIZE area;
};

FirstLayout EmptyPlayerLayout()
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    FirstLayout layout = {};
    if (!player.Create(IDD_MMPLAYER))
        return layout;
    RECT window;
    player.GetWindowRect(&window);
    RECT area;
    ::GetClientRect(::GetDlgItem(player.m_hWnd, IDC_MMPLAYER_VIDEO_AREA), &area);
    player.DestroyWindow();
    return {SizeOf(window), SizeOf(area)};
}

SIZE Zoomed(SIZE video, int level)
{
    const int factors[][2] = {{1, 4}, {1, 2}, {3, 4}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    return {video.cx * factors[level][0] / factors[level][1], video.cy * factors[level][0] / factors[level][1]};
}

// What the row should show, from the first layout: the window's size, the video window and the
// picture in the area's client coordinates.
struct Expected
{
    SIZE window;
    RECT video;
    RECT picture;
};

Expected ExpectedLayout(const Row& row, const FirstLayout& first)
{
    const SIZE zoomed = Zoomed(row.video, row.options.zoomLevel);
    Expected expected = {first.window, {}, {}};
    if (row.window == Window::Grown)
        expected.window = {first.window.cx + std::max(0L, zoomed.cx - first.area.cx),
                           first.window.cy + std::max(0L, zoomed.cy - first.area.cy)};
    else if (row.window == Window::WorkArea)
        expected.window = SizeOf(WorkArea());
    const SIZE area = {first.area.cx + expected.window.cx - first.window.cx,
                       first.area.cy + expected.window.cy - first.window.cy};
    const RECT whole = {0, 0, area.cx, area.cy};
    switch (row.picture)
    {
    case Picture::Zoomed:
        expected.video = expected.picture = Centred(area, zoomed);
        break;
    case Picture::Shaped:
        expected.video = whole;
        expected.picture = KeptShape(area, row.video);
        break;
    case Picture::Stretched:
        expected.video = expected.picture = whole;
        break;
    }
    return expected;
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The screen's pixels, row by row from the top.
std::vector<DWORD> ScreenPixels()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    PixelCanvas canvas(width, height);
    BitBlt(canvas.Dc(), 0, 0, width, height, canvas.Screen(), 0, 0, SRCCOPY);
    return canvas.Pixels();
}

class PlayerFirstLayoutTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment apartment(COINIT_APARTMENTTHREADED);
        RegisterToolkit();
        s_first = EmptyPlayerLayout();
    }

    // The file of the coding and size, written once for the program.
    static std::wstring Clip(PatternCoding coding, SIZE size)
    {
        const std::string key =
            std::string(PatternCodingName(coding)) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy);
        auto found = s_clips.find(key);
        if (found == s_clips.end())
        {
            const std::wstring name = L"first-layout-" + std::to_wstring(s_clips.size()) + L".avi";
            std::unique_ptr<TempPath> path(new TempPath(name.c_str()));
            if (!WritePatternClip(path->Path(), coding, size, kFrames, kFrameSeconds))
                return std::wstring();
            found = s_clips.emplace(key, std::move(path)).first;
        }
        return found->second->Path();
    }
    static void TearDownTestSuite() { s_clips.clear(); }

    // Runs the player modally on the row's file with the row's options, as the program does;
    // `check` runs on the driver's thread once the dialog plays.
    static void Play(const Row& row, const std::function<void(DriverWindow&)>& check)
    {
        const std::wstring clip = Clip(row.coding, row.video);
        ASSERT_FALSE(clip.empty());
        CMMPlayerDlg player(nullptr, kFeatures, nullptr);
        player.SetFitPlayerToVideo(row.options.fitPlayerToVideo);
        player.SetFitVideoToPlayer(row.options.fitVideoToPlayer, row.options.maintainAspect);
        player.SetZoomLevel(row.options.zoomLevel);
        player.SetFileName(Narrow(clip).c_str(), TRUE);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            EXPECT_TRUE(WaitUntil([&] { return PlayerStateText(window.Handle()) == "Playing"; }, kWaitMs));
            check(window);
            window.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal());
        EXPECT_EQ("", driver.Finish());
    }

    static FirstLayout s_first;
    static std::map<std::string, std::unique_ptr<TempPath>> s_clips;
    ComApartment apartment{COINIT_APARTMENTTHREADED};
};

FirstLayout PlayerFirstLayoutTest::s_first;
std::map<std::string, std::unique_ptr<TempPath>> PlayerFirstLayoutTest::s_clips;

// The sizes against the work area of the session's screen: wider than it, and larger both ways.
SIZE Wider()
{
    return {SizeOf(WorkArea()).cx + 160, 240};
}

SIZE Larger()
{
    return {SizeOf(WorkArea()).cx + 160, SizeOf(WorkArea()).cy + 96};
}

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    // Under the defaults: the sizes the issue names in each coding, the others in one each.
    for (PatternCoding coding : {PatternCoding::Rgb24, PatternCoding::Rgb32, PatternCoding::Kscr})
    {
        // The first area is a little lower than 240: the window grows that little.
        rows.push_back({"320x240", coding, {320, 240}, kDefaults, Window::Grown, Picture::Shaped});
        rows.push_back({"640x480 grows both ways", coding, {640, 480}, kDefaults, Window::Grown, Picture::Shaped});
    }
    rows.push_back({"160x120 fits", PatternCoding::Rgb32, {160, 120}, kDefaults, Window::Kept, Picture::Zoomed});
    rows.push_back(
        {"tall 480x800 grows both ways", PatternCoding::Rgb24, {480, 800}, kDefaults, Window::Grown, Picture::Shaped});
    rows.push_back(
        {"wider than the work area", PatternCoding::Kscr, Wider(), kDefaults, Window::WorkArea, Picture::Shaped});
    rows.push_back(
        {"larger than the work area", PatternCoding::Kscr, Larger(), kDefaults, Window::WorkArea, Picture::Shaped});
    // Pictures stored top-down, as other programs write them.
    rows.push_back(
        {"top-down 320x240", PatternCoding::Rgb32TopDown, {320, 240}, kDefaults, Window::Grown, Picture::Shaped});
    rows.push_back(
        {"top-down 640x480", PatternCoding::Rgb24TopDown, {640, 480}, kDefaults, Window::Grown, Picture::Shaped});
    // Each option that changes the decision, once.
    rows.push_back(
        {"zoom 50%", PatternCoding::Kscr, {320, 240}, {1, TRUE, FALSE, TRUE}, Window::Kept, Picture::Zoomed});
    rows.push_back(
        {"zoom 200%", PatternCoding::Kscr, {320, 240}, {4, TRUE, FALSE, TRUE}, Window::Grown, Picture::Shaped});
    rows.push_back({"fit player to video off",
                    PatternCoding::Kscr,
                    {640, 480},
                    {3, FALSE, FALSE, TRUE},
                    Window::Kept,
                    Picture::Shaped});
    rows.push_back({"fit video to player, aspect kept",
                    PatternCoding::Kscr,
                    {160, 120},
                    {3, TRUE, TRUE, TRUE},
                    Window::Kept,
                    Picture::Shaped});
    rows.push_back({"fit video to player, stretched",
                    PatternCoding::Kscr,
                    {160, 120},
                    {3, TRUE, TRUE, FALSE},
                    Window::Kept,
                    Picture::Stretched});
    return rows;
}

TEST_F(PlayerFirstLayoutTest, EverySizeAndOptionGetsItsLayoutAndShowsThePictureWhole)
{
    ASSERT_GT(s_first.area.cx, 0);
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(std::string(row.what) + ", " + PatternCodingName(row.coding) + " " + std::to_string(row.video.cx) +
                     "x" + std::to_string(row.video.cy));
        const Expected expected = ExpectedLayout(row, s_first);
        Play(row, [&](DriverWindow& window) {
            const RECT shown = window.WindowRect();
            EXPECT_EQ(expected.window.cx, SizeOf(shown).cx);
            EXPECT_EQ(expected.window.cy, SizeOf(shown).cy);
            if (row.window == Window::WorkArea)
            {
                EXPECT_EQ(WorkArea().left, shown.left);
                EXPECT_EQ(WorkArea().top, shown.top);
            }
            const HWND area = window.Item(IDC_MMPLAYER_VIDEO_AREA);
            EXPECT_EQ(RectText(expected.video), RectText(ChildRect(GetDlgItem(area, IDC_MMPLAYER_VIDEO_WINDOW))));
            RECT client;
            GetClientRect(area, &client);
            std::string mismatch;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    mismatch = PatternMismatch(ClientPixels(area, true), client.right, expected.picture);
                    return mismatch.empty();
                },
                kWaitMs))
                << mismatch;
            // Seen while it plays, not a picture left behind at the end.
            EXPECT_EQ("Playing", PlayerStateText(window.Handle()));
        });
    }
}

// Full screen shows a 320x240 picture at the screen's height in its own shape between black bars
// while the aspect is kept, over the whole screen once the user chose Stretch.
TEST_F(PlayerFirstLayoutTest, FullScreenKeepsThePicturesShapeUnlessStretched)
{
    const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const struct
    {
        const char* what;
        PatternCoding coding;
        UINT command; // chosen before full screen; 0 for none
        RECT picture;
    } cases[] = {
        {"aspect kept, top-down", PatternCoding::Rgb32TopDown, 0, KeptShape(screen, {320, 240})},
        {"Maintain Aspect Ratio", PatternCoding::Kscr, ID_MMPLAYER_FIT_MAINTAIN_ASPECT, KeptShape(screen, {320, 240})},
        {"Stretch", PatternCoding::Kscr, ID_MMPLAYER_FIT_STRETCH, {0, 0, screen.cx, screen.cy}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Play({c.what, c.coding, {320, 240}, kDefaults, Window::Grown, Picture::Shaped}, [&](DriverWindow& window) {
            if (c.command)
                SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
            SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_FULL_SCREEN, 0), 0);
            // The dialog stays under the screen window where a window manager keeps the topmost
            // window on top; the session's unmanaged display may show it above: not judged.
            const RECT dialog = window.WindowRect();
            std::string mismatch;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    mismatch = PatternMismatch(ScreenPixels(), screen.cx, c.picture, &dialog);
                    return mismatch.empty();
                },
                kWaitMs))
                << mismatch;
            EXPECT_EQ("Playing", PlayerStateText(window.Handle()));
            SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_FULL_SCREEN, 0), 0);
        });
    }
}

// The screen's work area set for a scope, as a task bar on one edge of the screen leaves it, and
// set back after.
class ScopedWorkArea
{
public:
    explicit ScopedWorkArea(const RECT& area) : m_before(WorkArea())
    {
        RECT wanted = area;
        m_set = SystemParametersInfoA(SPI_SETWORKAREA, 0, &wanted, 0) != FALSE;
    }
    ~ScopedWorkArea()
    {
        if (m_set)
            SystemParametersInfoA(SPI_SETWORKAREA, 0, &m_before, 0);
    }
    ScopedWorkArea(const ScopedWorkArea&) = delete;
    ScopedWorkArea& operator=(const ScopedWorkArea&) = delete;

    bool IsSet() const { return m_set; }

private:
    RECT m_before;
    bool m_set = false;
};

// A video the work area cannot hold: the window takes the work area, where a task bar on the top
// or the left edge of the screen leaves it, so the bar never hides the window's title bar.
TEST_F(PlayerFirstLayoutTest, AVideoLargerThanTheWorkAreaGetsTheWorkAreaWhereverItLies)
{
    const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const struct
    {
        const char* what;
        RECT workArea;
    } cases[] = {
        {"task bar at the top", {0, 40, screen.cx, screen.cy}},
        {"task bar on the left", {64, 0, screen.cx, screen.cy}},
        {"task bar at the bottom", {0, 0, screen.cx, screen.cy - 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedWorkArea workArea(c.workArea);
        ASSERT_TRUE(workArea.IsSet());
        ASSERT_EQ(RectText(c.workArea), RectText(WorkArea()));
        const SIZE larger = {screen.cx + 160, screen.cy + 96};
        Play({c.what, PatternCoding::Rgb24, larger, kDefaults, Window::WorkArea, Picture::Shaped},
             [&](DriverWindow& window) { EXPECT_EQ(RectText(c.workArea), RectText(window.WindowRect())); });
    }
}

} // namespace
