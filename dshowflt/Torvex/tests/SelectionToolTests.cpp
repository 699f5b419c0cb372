// The region tool and the window finder, driven by synthesized input from a second thread
// while the tool runs its loop on the test thread.
#include "TorvexTestSupport.h"

namespace {

HWND WaitForClass(const char* cls, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms)
    {
        HWND h = FindWindowA(cls, NULL);
        if (h != NULL)
            return h;
        Sleep(20);
    }
    return NULL;
}

// A driver: the steps run on their own thread once the tool's window exists.
struct Driver
{
    const char* toolClass;
    void (*steps)(Driver*);
    ITorvex* pTorvex;
    int x, y;
    bool sawTool;
    bool toolLingered;
};

// Runs the steps; a tool still open well after them (its input lost) is cancelled, so the
// test fails instead of waiting for ever.
DWORD WINAPI DriverThread(LPVOID pv)
{
    Driver* d = static_cast<Driver*>(pv);
    const HWND hTool = WaitForClass(d->toolClass, 10000);
    d->sawTool = hTool != NULL;
    // The tool takes the foreground (and so the keyboard) once its loop runs.
    const DWORD shown = GetTickCount();
    while (hTool != NULL && GetForegroundWindow() != hTool && GetTickCount() - shown < 5000)
        Sleep(20);
    Sleep(200);
    d->steps(d);
    const DWORD start = GetTickCount();
    while (FindWindowA(d->toolClass, NULL) != NULL && GetTickCount() - start < 10000)
        Sleep(20);
    d->toolLingered = FindWindowA(d->toolClass, NULL) != NULL;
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
        WaitForSingleObject(m_h, 20000);
        CloseHandle(m_h);
    }

private:
    HANDLE m_h;
};

void DragUpLeft(Driver*)
{
    MouseTo(300, 260);
    MouseTo(301, 261);
    LeftButton(true);
    MouseTo(250, 220);
    MouseTo(200, 180);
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

void PickAt(Driver* d)
{
    MouseTo(d->x - 20, d->y - 20);
    MouseTo(d->x, d->y);
    LeftButton(true);
    LeftButton(false);
}

class SelectionToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetStoredSettings();
        ASSERT_HRESULT_SUCCEEDED(CreateTorvex(&m_pFilter));
        ASSERT_HRESULT_SUCCEEDED(m_pFilter->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(&m_pTorvex)));
        ASSERT_EQ(S_OK, m_pTorvex->SetCallbackObject(&m_callback, NULL));
        m_pTorvex->put_EnableRegion(VARIANT_TRUE);
    }

    void TearDown() override
    {
        m_pTorvex->Release();
        m_pFilter->Release();
        ResetStoredSettings();
        EXPECT_EQ(1, m_callback.References());
        MouseTo(5, 5);
    }

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    IBaseFilter* m_pFilter = NULL;
    ITorvex* m_pTorvex = NULL;
    RecordingCallback m_callback;
};

} // namespace

TEST_F(SelectionToolTest, RegionDraggedUpAndLeftIsReportedOrdered)
{
    Driver d = {"RegionWnd", DragUpLeft, m_pTorvex, 0, 0, false, false};
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_pTorvex->SelectRegionTool();
    }
    EXPECT_TRUE(d.sawTool);
    EXPECT_FALSE(d.toolLingered);
    EXPECT_EQ(S_OK, hr);
    const std::vector<RECT> regions = m_callback.Regions();
    ASSERT_EQ(1u, regions.size());
    EXPECT_EQ(200, regions[0].left);
    EXPECT_EQ(180, regions[0].top);
    EXPECT_EQ(301, regions[0].right);
    EXPECT_EQ(261, regions[0].bottom);
    EXPECT_EQ(NULL, FindWindowA("RegionWnd", NULL));
}

TEST_F(SelectionToolTest, EscapeCancelsTheRegionTool)
{
    Driver d = {"RegionWnd", PressEscape, m_pTorvex, 0, 0, false, false};
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_pTorvex->SelectRegionTool();
    }
    EXPECT_TRUE(d.sawTool);
    EXPECT_FALSE(d.toolLingered);
    EXPECT_EQ(S_OK, hr);
    EXPECT_TRUE(m_callback.Regions().empty());
    EXPECT_EQ(NULL, FindWindowA("RegionWnd", NULL));
}

TEST_F(SelectionToolTest, CancelSourceSelectionEndsTheRegionTool)
{
    Driver d = {"RegionWnd", CancelFromAnotherThread, m_pTorvex, 0, 0, false, false};
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_pTorvex->SelectRegionTool();
    }
    EXPECT_EQ(S_OK, hr);
    EXPECT_FALSE(d.toolLingered);
    EXPECT_TRUE(m_callback.Regions().empty());
}

TEST_F(SelectionToolTest, RegionToolNeedsTheRegionOption)
{
    m_pTorvex->put_EnableRegion(VARIANT_FALSE);
    EXPECT_EQ(S_OK, m_pTorvex->SelectRegionTool());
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
    ASSERT_EQ(S_OK, m_pTorvex->put_RegionLeft(900));
    ASSERT_EQ(S_OK, m_pTorvex->put_RegionTop(700));
    Reentry reentry = {m_pTorvex, E_UNEXPECTED};
    m_callback.OnWindow(SelectAgain, &reentry);
    Driver d = {"FinderToolWindow", PickAt, m_pTorvex, 560, 350, false, false};
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_pTorvex->SelectWindowTool();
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
    m_pTorvex->get_SourceWindowHandle(&handle);
    m_pTorvex->get_CaptureSource(&source);
    m_pTorvex->get_RegionLeft(&left);
    m_pTorvex->get_RegionTop(&top);
    m_pTorvex->get_RegionRight(&right);
    m_pTorvex->get_RegionBottom(&bottom);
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
    Driver d = {"FinderToolWindow", PressEscape, m_pTorvex, 0, 0, false, false};
    HRESULT hr;
    {
        DriverRun run(&d);
        hr = m_pTorvex->SelectWindowTool();
    }
    EXPECT_EQ(S_OK, hr);
    EXPECT_FALSE(d.toolLingered);
    const auto windows = m_callback.Windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(WINDOW_SELECT_STATUS_CANCELED, windows.back().second);
    CaptureSourceConstants source;
    m_pTorvex->get_CaptureSource(&source);
    EXPECT_EQ(CAPTURE_FULLSCREEN, source);
}
