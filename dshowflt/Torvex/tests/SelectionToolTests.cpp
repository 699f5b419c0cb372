// The region tool and the window finder, driven by synthesized input from a second thread
// while the tool runs its loop on the test thread.
#include "TorvexTestSupport.h"

#include <stdio.h>
#include <string.h>

#include "resource.h"

namespace {

// Waits that end as soon as the tool shows what they wait for; long, since a loaded machine can
// take seconds to bring a new window forward or to deliver a mouse move.
const DWORD kToolMs = 20000;

// The tool's loop runs: its window has the foreground, the keyboard focus and the mouse capture.
bool ToolLoopRuns(HWND hTool)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetForegroundWindow() == hTool && GetGUIThreadInfo(GetWindowThreadProcessId(hTool, NULL), &info) &&
           info.hwndFocus == hTool && info.hwndCapture == hTool;
}

// A driver: the steps run on their own thread once the tool's loop runs.
struct Driver
{
    const char* toolClass;
    void (*steps)(Driver*);
    ITorvex* pTorvex;
    RecordingCallback* pCallback;
    HWND hTarget;
    int x, y;
    HWND hTool;
    bool sawTool;
    bool toolLingered;
};

// Runs the steps; a tool still open well after them (its input lost) is cancelled, so the
// test fails instead of waiting for ever.
DWORD WINAPI DriverThread(LPVOID pv)
{
    Driver* d = static_cast<Driver*>(pv);
    d->sawTool = WaitUntil([d] { return (d->hTool = FindWindowA(d->toolClass, NULL)) != NULL; }, 10000);
    if (d->sawTool)
        WaitUntil([d] { return ToolLoopRuns(d->hTool); }, kToolMs);
    d->steps(d);
    d->toolLingered = !WaitUntil([d] { return FindWindowA(d->toolClass, NULL) == NULL; }, 10000);
    if (d->toolLingered)
        d->pTorvex->CancelSourceSelection();
    return 0;
}

class DriverRun
{
public:
    explicit DriverRun(Driver* d) : m_h(CreateThread(NULL, 0, DriverThread, d, 0, NULL)) {}
    ~DriverRun()
    {
        // Every wait of the steps is bounded: the thread ends, and it reads the driver until then.
        WaitForSingleObject(m_h, INFINITE);
        CloseHandle(m_h);
    }

private:
    HANDLE m_h;
};

// The cursor position the region tool shows in its zoom window: where it saw the cursor last.
bool RegionToolShows(HWND hTool, int x, int y)
{
    const HWND hZoom = FindWindowExA(hTool, NULL, "#32770", NULL);
    char shownX[16] = {}, shownY[16] = {}, wantX[16], wantY[16];
    GetDlgItemTextA(hZoom, IDC_ZOOM_X, shownX, sizeof shownX);
    GetDlgItemTextA(hZoom, IDC_ZOOM_Y, shownY, sizeof shownY);
    snprintf(wantX, sizeof wantX, "X=%04d", x);
    snprintf(wantY, sizeof wantY, "Y=%04d", y);
    return strcmp(shownX, wantX) == 0 && strcmp(shownY, wantY) == 0;
}

// Moves the mouse and waits until the region tool saw the cursor there. On a loaded machine the
// tool can miss a move that the system already made (the cursor is there, no move message came):
// the cursor then steps aside and back, so that the tool gets a move to read.
void MoveRegionToolTo(Driver* d, int x, int y)
{
    const int kTries = 4;
    for (int i = 0; i < kTries; ++i)
    {
        if (i > 0)
            MouseTo(x + 1, y);
        MouseTo(x, y);
        if (WaitUntil([d, x, y] { return RegionToolShows(d->hTool, x, y); }, kToolMs / kTries))
            return;
    }
}

// The region tool reads the cursor as it takes each click: the cursor stays where the tool saw
// it until the click was taken.
void DragUpLeft(Driver* d)
{
    MoveRegionToolTo(d, 300, 260);
    MoveRegionToolTo(d, 301, 261);
    LeftButton(true);
    WaitUntilInputTaken(d->hTool);
    MoveRegionToolTo(d, 250, 220);
    MoveRegionToolTo(d, 200, 180);
    LeftButton(false);
}

void PressEscape(Driver*)
{
    MouseTo(300, 260);
    PressKey(VK_ESCAPE);
}

void CancelFromAnotherThread(Driver* d)
{
    d->pTorvex->CancelSourceSelection();
}

// Points at the target window and, once the finder reported it, clicks.
void PickAt(Driver* d)
{
    MouseTo(d->x - 20, d->y - 20);
    MouseTo(d->x, d->y);
    WaitUntil([d] { return d->pCallback->WasReported(HandleToLong(d->hTarget), WINDOW_SELECT_STATUS_UPDATE); }, 5000);
    LeftButton(true);
    LeftButton(false);
}

class SelectionToolTest : public TorvexTest
{
protected:
    void SetUp() override
    {
        TorvexTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(S_OK, m_torvex->SetCallbackObject(&m_callback, NULL));
        m_torvex->put_EnableRegion(VARIANT_TRUE);
    }

    void TearDown() override
    {
        TorvexTest::TearDown();
        EXPECT_EQ(1, m_callback.References());
        MouseTo(5, 5);
    }

    Driver MakeDriver(const char* toolClass, void (*steps)(Driver*), HWND hTarget = NULL, int x = 0, int y = 0)
    {
        return Driver{toolClass, steps, m_torvex.Get(), &m_callback, hTarget, x, y, NULL, false, false};
    }

    RecordingCallback m_callback;
};

// The ways a region tool ends: a drag reports the region with its corners ordered, Escape and a
// cancel from another thread report nothing. Each ends the tool's loop and removes its window.
struct RegionToolCase
{
    const char* name;
    void (*steps)(Driver*);
    bool reportsRegion;
    RECT region;
};

const RegionToolCase kRegionToolCases[] = {
    {"DragUpAndLeft", DragUpLeft, true, {200, 180, 301, 261}},
    {"Escape", PressEscape, false, {}},
    {"CancelFromAnotherThread", CancelFromAnotherThread, false, {}},
};

class RegionToolTest : public SelectionToolTest, public ::testing::WithParamInterface<RegionToolCase>
{
};

} // namespace

TEST_P(RegionToolTest, EndsItsLoopAndReportsTheRegionOnlyWhenDragged)
{
    const RegionToolCase& c = GetParam();
    Driver d = MakeDriver("RegionWnd", c.steps);
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_torvex->SelectRegionTool();
    }
    EXPECT_TRUE(d.sawTool);
    EXPECT_FALSE(d.toolLingered);
    EXPECT_EQ(S_OK, hr);
    const std::vector<RECT> regions = m_callback.Regions();
    if (c.reportsRegion)
    {
        ASSERT_EQ(1u, regions.size());
        EXPECT_EQ(c.region.left, regions[0].left);
        EXPECT_EQ(c.region.top, regions[0].top);
        EXPECT_EQ(c.region.right, regions[0].right);
        EXPECT_EQ(c.region.bottom, regions[0].bottom);
    }
    else
    {
        EXPECT_TRUE(regions.empty());
    }
    EXPECT_EQ(NULL, FindWindowA("RegionWnd", NULL));
}

INSTANTIATE_TEST_SUITE_P(Ends, RegionToolTest, ::testing::ValuesIn(kRegionToolCases),
                         [](const ::testing::TestParamInfo<RegionToolCase>& info) { return info.param.name; });

TEST_F(SelectionToolTest, RegionToolNeedsTheRegionOption)
{
    m_torvex->put_EnableRegion(VARIANT_FALSE);
    EXPECT_EQ(S_OK, m_torvex->SelectRegionTool());
    EXPECT_EQ(NULL, FindWindowA("RegionWnd", NULL));
}

namespace {

struct Reentry
{
    ITorvex* pTorvex;
    HRESULT hr;
};

void SelectAgain(void* pv)
{
    Reentry* r = static_cast<Reentry*>(pv);
    r->hr = r->pTorvex->SelectWindowTool();
}

} // namespace

TEST_F(SelectionToolTest, FinderPicksTheWindowUnderTheClickAndResetsTheRegion)
{
    PatternWindow window(500, 300, 160, 120);
    // A region lying wholly right of and below the window's size.
    ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(900));
    ASSERT_EQ(S_OK, m_torvex->put_RegionTop(700));
    Reentry reentry = {m_torvex.Get(), E_UNEXPECTED};
    m_callback.OnWindow(SelectAgain, &reentry);
    Driver d = MakeDriver("FinderToolWindow", PickAt, window.Hwnd(), 560, 350);
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_torvex->SelectWindowTool();
    }
    m_callback.OnWindow(NULL, NULL);
    EXPECT_TRUE(d.sawTool);
    EXPECT_FALSE(d.toolLingered);
    EXPECT_EQ(S_OK, hr);
    // A second start from inside the tool's own callback is refused.
    EXPECT_EQ(S_FALSE, reentry.hr);
    const auto windows = m_callback.Windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(HandleToLong(window.Hwnd()), windows.back().first);
    EXPECT_EQ(WINDOW_SELECT_STATUS_SELECTED, windows.back().second);
    bool updated = false;
    for (const auto& w : windows)
        updated = updated || (w.first == HandleToLong(window.Hwnd()) && w.second == WINDOW_SELECT_STATUS_UPDATE);
    EXPECT_TRUE(updated);

    long handle = 0, right = 0, bottom = 0, left = -1, top = -1;
    CaptureSourceConstants source;
    m_torvex->get_SourceWindowHandle(&handle);
    m_torvex->get_CaptureSource(&source);
    m_torvex->get_RegionLeft(&left);
    m_torvex->get_RegionTop(&top);
    m_torvex->get_RegionRight(&right);
    m_torvex->get_RegionBottom(&bottom);
    EXPECT_EQ(HandleToLong(window.Hwnd()), handle);
    EXPECT_EQ(CAPTURE_SELECTEDWINDOW, source);
    EXPECT_EQ(0, left);
    EXPECT_EQ(0, top);
    EXPECT_EQ(160, right);
    EXPECT_EQ(120, bottom);
    EXPECT_EQ(NULL, FindWindowA("FinderToolWindow", NULL));
}

TEST_F(SelectionToolTest, EscapeCancelsTheFinder)
{
    PatternWindow window(500, 300, 160, 120);
    Driver d = MakeDriver("FinderToolWindow", PressEscape);
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_torvex->SelectWindowTool();
    }
    EXPECT_EQ(S_OK, hr);
    EXPECT_FALSE(d.toolLingered);
    const auto windows = m_callback.Windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(WINDOW_SELECT_STATUS_CANCELED, windows.back().second);
    CaptureSourceConstants source;
    m_torvex->get_CaptureSource(&source);
    EXPECT_EQ(CAPTURE_FULLSCREEN, source);
}
