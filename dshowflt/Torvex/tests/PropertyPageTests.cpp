// The property page on a real filter: edits reach the filter on apply, closing puts back what
// was there, and the client's callback object survives the page.
#include "TorvexTestSupport.h"

#include <stdio.h>

#include "CTestPageSite.h"
#include "resource.h"

namespace {

const CLSID kPageClsid = {0xE2B7DBE1, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

class PropertyPageTest : public TorvexTest
{
protected:
    void SetUp() override
    {
        TorvexTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(S_OK, m_torvex->SetCallbackObject(&m_callback, NULL));
        typedef HRESULT(STDAPICALLTYPE * GetClassObjectFn)(REFCLSID, REFIID, void**);
        GetClassObjectFn getClassObject = reinterpret_cast<GetClassObjectFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(TorvexModule(), "DllGetClassObject")));
        ASSERT_NE(nullptr, getClassObject);
        ComPtr<IClassFactory> factory;
        ASSERT_HRESULT_SUCCEEDED(
            getClassObject(kPageClsid, IID_IClassFactory, reinterpret_cast<void**>(factory.Receive())));
        ASSERT_HRESULT_SUCCEEDED(
            factory->CreateInstance(NULL, IID_IPropertyPage, reinterpret_cast<void**>(m_page.Receive())));
        m_hParent = CreateWindowExA(0, "STATIC", "Page host", WS_POPUP | WS_VISIBLE, 600, 100, 640, 520, NULL, NULL,
                                    NULL, NULL);
    }

    void TearDown() override
    {
        if (m_page)
        {
            m_page->SetPageSite(NULL);
            m_page.Reset();
        }
        DestroyWindow(m_hParent);
        TorvexTest::TearDown();
    }

    void Open()
    {
        ASSERT_EQ(S_OK, m_page->SetPageSite(&m_site));
        IUnknown* pUnk = m_filter.Get();
        ASSERT_EQ(S_OK, m_page->SetObjects(1, &pUnk));
        RECT rc = {0, 0, 600, 500};
        ASSERT_EQ(S_OK, m_page->Activate(m_hParent, &rc, FALSE));
        m_hPage = FindWindowExA(m_hParent, NULL, "#32770", NULL);
        ASSERT_NE(nullptr, m_hPage);
        PumpMessages();
    }

    void Close()
    {
        m_page->Deactivate();
        m_page->SetObjects(0, NULL);
    }

    // The page handles the edit's change notification inside SetDlgItemText; what it posted
    // meanwhile is dispatched after.
    void Type(int id, const char* text)
    {
        SetDlgItemTextA(m_hPage, id, text);
        PumpMessages();
    }

    std::string Text(int id)
    {
        char text[64] = {};
        GetDlgItemTextA(m_hPage, id, text, sizeof text);
        return text;
    }

    ComPtr<IPropertyPage> m_page;
    RecordingCallback m_callback;
    CTestPageSite m_site;
    HWND m_hParent = NULL;
    HWND m_hPage = NULL;
};

} // namespace

TEST_F(PropertyPageTest, ClosingThePageKeepsTheClientsCallbackAndPutsBackUnappliedEdits)
{
    Open();
    EXPECT_EQ("10.00", Text(IDC_FRAME_RATE));
    Type(IDC_FRAME_RATE, "45");
    EXPECT_EQ("30.00", Text(IDC_FRAME_RATE));
    EXPECT_EQ(S_OK, m_page->IsPageDirty());
    Close();
    float rate = 0;
    m_torvex->get_CaptureFrameRate(&rate);
    EXPECT_EQ(10.0f, rate);
    // The filter still holds the client's object: removing it succeeds once.
    EXPECT_EQ(2, m_callback.References());
    EXPECT_EQ(S_OK, m_torvex->SetCallbackObject(NULL, NULL));
    EXPECT_EQ(1, m_callback.References());
}

TEST_F(PropertyPageTest, AppliedRegionWhollyLeftOfAndAboveTheOldOneIsSet)
{
    // A window source whose window has gone: applying cannot reset the region from the source,
    // so the edges alone carry the new region to the filter.
    {
        PatternWindow window(100, 100, 200, 100);
        ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    }
    m_torvex->put_EnableRegion(VARIANT_TRUE);
    m_torvex->put_WindowCaptureOption(CAPTUREOPTION_ALL_WINDOW);
    ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(150));
    ASSERT_EQ(S_OK, m_torvex->put_RegionTop(80));
    Open();
    EXPECT_EQ("150", Text(IDC_LEFT));
    Type(IDC_LEFT, "10");
    Type(IDC_TOP, "5");
    Type(IDC_RIGHT, "50");
    Type(IDC_BOTTOM, "40");
    ASSERT_EQ(S_OK, m_page->Apply());
    long l = -1, t = -1, r = -1, b = -1;
    m_torvex->get_RegionLeft(&l);
    m_torvex->get_RegionTop(&t);
    m_torvex->get_RegionRight(&r);
    m_torvex->get_RegionBottom(&b);
    EXPECT_EQ(10, l);
    EXPECT_EQ(5, t);
    EXPECT_EQ(50, r);
    EXPECT_EQ(40, b);
    Close();
}

TEST_F(PropertyPageTest, EdgesBeyondTheSourceAreWrittenBackAtTheLimit)
{
    m_torvex->put_EnableRegion(VARIANT_TRUE);
    Open();
    Type(IDC_RIGHT, "99999");
    EXPECT_EQ(std::to_string(GetSystemMetrics(SM_CXSCREEN)), Text(IDC_RIGHT));
    Close();
}

namespace {

struct FinderDrag
{
    HWND hPage;
    HWND hControl;
    POINT from;
    POINT to;
    bool escape;
    std::string watched;
    bool seen;
};

std::string WindowEditText(HWND hPage)
{
    char text[64] = {};
    GetDlgItemTextA(hPage, IDC_WINDOW_HANDLE, text, sizeof text);
    return text;
}

// Drags from the finder control to the point; over it, waits until the page's window edit shows
// the watched text before the drag ends (with Escape first when asked).
DWORD WINAPI DragFinder(LPVOID pv)
{
    FinderDrag* d = static_cast<FinderDrag*>(pv);
    MouseTo(d->from.x, d->from.y);
    LeftButton(true);
    WaitUntilInputTaken(d->hControl);
    MouseTo(d->to.x - 10, d->to.y - 10);
    MouseTo(d->to.x, d->to.y);
    d->seen = WaitUntil([d] { return WindowEditText(d->hPage) == d->watched; }, 5000);
    if (d->escape)
    {
        PressKey(VK_ESCAPE);
        WaitUntilInputTaken(d->hControl);
    }
    // The control looks for the window under the cursor as it takes the release.
    LeftButton(false);
    WaitUntilInputTaken(d->hControl);
    MouseTo(5, 5);
    return 0;
}

// Runs a drag from the page's finder control to a point while the page's thread dispatches its
// messages; tells whether the window edit showed `watched` during the drag.
bool RunDrag(HWND hPage, POINT to, bool escape, const std::string& watched)
{
    HWND hControl = FindWindowExA(hPage, NULL, "CapToolWnd", NULL);
    if (hControl == NULL)
        return false;
    RECT rc;
    GetWindowRect(hControl, &rc);
    FinderDrag drag = {hPage,   hControl, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, to, escape,
                       watched, false};
    HANDLE hThread = CreateThread(NULL, 0, DragFinder, &drag, 0, NULL);
    if (hThread == NULL)
        return false;
    // Every step of the drag has its own time-out; the page answers the drag's reads meanwhile.
    WaitUntil([hThread] { return WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }, INFINITE, true);
    CloseHandle(hThread);
    PumpMessages();
    return drag.seen;
}

std::string HandleText(HWND hWnd)
{
    char text[32];
    snprintf(text, sizeof text, "0x00%lx", static_cast<unsigned long>(HandleToUlong(hWnd)));
    return text;
}

} // namespace

TEST_F(PropertyPageTest, FinderControlDroppedOnAWindowChoosesIt)
{
    PatternWindow window(100, 600, 160, 120);
    Open();
    EXPECT_TRUE(RunDrag(m_hPage, {180, 660}, false, HandleText(window.Hwnd())));
    EXPECT_EQ("Window", Text(IDC_SOURCE_LIST));
    EXPECT_EQ(HandleText(window.Hwnd()), Text(IDC_WINDOW_HANDLE));
    EXPECT_EQ("Pattern", Text(IDC_WINDOW_TEXT));
    ASSERT_EQ(S_OK, m_page->Apply());
    long handle = 0, width = 0;
    CaptureSourceConstants source;
    m_torvex->get_SourceWindowHandle(&handle);
    m_torvex->get_SourceWidth(&width);
    m_torvex->get_CaptureSource(&source);
    EXPECT_EQ(HandleToLong(window.Hwnd()), handle);
    EXPECT_EQ(160, width);
    EXPECT_EQ(CAPTURE_SELECTEDWINDOW, source);
    Close();
}

TEST_F(PropertyPageTest, EscapeDuringTheDragRestoresTheWindowInformation)
{
    PatternWindow window(100, 600, 160, 120);
    Open();
    const std::string before = Text(IDC_WINDOW_HANDLE);
    EXPECT_TRUE(RunDrag(m_hPage, {180, 660}, true, HandleText(window.Hwnd())));
    EXPECT_EQ(before, Text(IDC_WINDOW_HANDLE));
    EXPECT_EQ("Full Screen", Text(IDC_SOURCE_LIST));
    Close();
}
