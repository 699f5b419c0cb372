// The frame's Clipping and Source Options commands on the real application object, models and
// screen capture filter (seen through a double that can fail the region tool): each opens its
// dialog when idle, Clipping warns of a large preview only when it changed the area, and the
// free-hand tool run from Clipping takes a dragged region with the frame out of the way and
// brings the frame and the preview back, also when the tool fails. A dialog of these commands or
// of Capture Options that fails as it sets itself up (a value the filter or the capture control
// refuses to give) is reported in the frame's error box, and nothing leaves the command.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CForwardingTorvex.h"
#include "CKeldraApp.h"
#include "CKeldraMainFrame.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CTorvexDoubleCapture.h"
#include "CVxCoInitializer.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "KeldraShellResources.h"
#include "KfwCallbacks.h"
#include "ShellAppFixture.h"
#include "VxErrorTexts.h"
#include "WaitUntil.h"

namespace {

const RECT kRegion = {0, 0, 64, 48};
const DWORD kToolWaitMs = 20000;
// The box after a failed tool comes once the preview has started again, which takes long on a
// loaded machine.
const DWORD kSlowBoxWaitMs = 90000;
const int kSourceMenu = 4;
const int kCheckBoxId = 1024;
// The OK button of the box with a check box.
const int kCheckBoxOkId = 102;
const int kValueEditId = 1000;
const char kClipping[] = "Clipping";
const char kSourceOptions[] = "Source Options";
const char kCaptureOptions[] = "Capture Options";
const int kOutputFormatPage = 1;
// The capture control's page kind of the video compressor.
const LONG kVideoCompressorPage = 14;
const char kAppName[] = "Kova Scenecraft";
const int kEdges[] = {IDC_KELDRA_CLIPPING_LEFT, IDC_KELDRA_CLIPPING_TOP, IDC_KELDRA_CLIPPING_RIGHT,
                      IDC_KELDRA_CLIPPING_BOTTOM};

// The filter through a double that fails, when a case asks, the region tool or a value a dialog
// reads as it sets itself up (Clipping the region's switch, Source Options the fill colour).
class ToolTorvex : public CForwardingTorvex
{
public:
    explicit ToolTorvex(ITorvex* pReal) : CForwardingTorvex(pReal) {}
    HRESULT STDMETHODCALLTYPE SelectRegionTool() override
    {
        return FAILED(toolFailure) ? toolFailure : Real()->SelectRegionTool();
    }
    HRESULT STDMETHODCALLTYPE get_EnableRegion(VARIANT_BOOL* pVal) override
    {
        return FAILED(regionFailure) ? regionFailure : Real()->get_EnableRegion(pVal);
    }
    HRESULT STDMETHODCALLTYPE get_FillColor(long* pVal) override
    {
        return FAILED(fillColorFailure) ? fillColorFailure : Real()->get_FillColor(pVal);
    }
    HRESULT toolFailure = S_OK;
    HRESULT regionFailure = S_OK;
    HRESULT fillColorFailure = S_OK;
};

// The toolkit's control with the filter seen through the double; it can fail the question whether
// the video compressor has a page, which only the Output Format page of Capture Options asks.
class ToolCapture : public CTorvexDoubleCapture<ToolTorvex>
{
public:
    explicit ToolCapture(IVexoraCapture* pReal) : CTorvexDoubleCapture<ToolTorvex>(pReal) {}
    HRESULT STDMETHODCALLTYPE HasPropertyPage(LONG kind, VARIANT_BOOL* pHas) override
    {
        return kind == kVideoCompressorPage && FAILED(pageFailure) ? pageFailure : Real()->HasPropertyPage(kind, pHas);
    }
    HRESULT pageFailure = S_OK;
};

std::string EdgeText(const DriverWindow& w, int id)
{
    char text[32] = "";
    ::SendMessageA(::GetDlgItem(w.Item(id), kValueEditId), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void TypeEdge(const DriverWindow& w, int id, const char* text)
{
    ::SendMessageA(::GetDlgItem(w.Item(id), kValueEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Synthesized input, as the user's mouse gives it; each waits until the system has it.
bool MouseTo(int x, int y)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
    return WaitUntil(
        [x, y] {
            POINT at = {};
            return ::GetCursorPos(&at) && at.x == x && at.y == y;
        },
        kToolWaitMs);
}

bool LeftButton(bool down)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
    return WaitUntil([down] { return ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down; }, kToolWaitMs);
}

// The window has taken the input queued before: it painted a corner invalidated after it.
bool InputTaken(HWND window)
{
    const RECT corner = {0, 0, 1, 1};
    if (!::InvalidateRect(window, &corner, FALSE))
        return false;
    return WaitUntil([window] { return !::IsWindow(window) || !::GetUpdateRect(window, nullptr, FALSE); }, kToolWaitMs);
}

// The filter's region tool once its loop runs (it is in front, with the keyboard and the mouse);
// null when it never came.
HWND RunningRegionTool()
{
    HWND tool = nullptr;
    if (!WaitUntil([&] { return (tool = ::FindWindowA("RegionWnd", nullptr)) != nullptr; }, kToolWaitMs))
        return nullptr;
    WaitUntil(
        [&] {
            GUITHREADINFO info = {};
            info.cbSize = sizeof info;
            return ::GetForegroundWindow() == tool &&
                   ::GetGUIThreadInfo(::GetWindowThreadProcessId(tool, nullptr), &info) && info.hwndFocus == tool &&
                   info.hwndCapture == tool;
        },
        kToolWaitMs);
    return tool;
}

struct ShownTextSearch
{
    const std::string* text;
    bool found;
};

// Called by the platform for each child of the pan window, with its own calling convention.
BOOL CALLBACK FindShownText(HWND child, LPARAM data)
{
    ShownTextSearch* s = reinterpret_cast<ShownTextSearch*>(data);
    char shown[64] = "";
    ::SendMessageA(child, WM_GETTEXT, sizeof shown, reinterpret_cast<LPARAM>(shown));
    s->found = s->found || *s->text == shown;
    return !s->found;
}

// Whether the tool's pan window shows the text (its labels read "X=0120", "Y=0100").
bool ToolShows(HWND tool, const std::string& text)
{
    ShownTextSearch search = {&text, false};
    const HWND pan = ::FindWindowExA(tool, nullptr, "#32770", nullptr);
    if (!pan)
        return false;
    ::EnumChildWindows(pan, FindShownText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Moves the mouse and waits until the tool saw the cursor there: the tool reads the cursor as it
// takes a click, so a click must come only once the tool is where the click is meant.
bool MoveToolTo(HWND tool, int x, int y)
{
    char wantX[16] = "";
    char wantY[16] = "";
    std::snprintf(wantX, sizeof wantX, "X=%04d", x);
    std::snprintf(wantY, sizeof wantY, "Y=%04d", y);
    return MouseTo(x, y) && WaitUntil([&] { return ToolShows(tool, wantX) && ToolShows(tool, wantY); }, kToolWaitMs);
}

class SourceDialogCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }

    void SetUp() override
    {
        CKeldraSourceModel::EnableNotifications(TRUE);
        RefPtr<IVexoraCapture> real;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                                  reinterpret_cast<void**>(real.Receive())));
        m_capture.reset(new ToolCapture(real.Get()));
        m_app.reset(new CKeldraApp);
        m_app->SetRegistryKey(kCompanyName);
        m_app->SetCaptureControl(m_capture.get());
        m_app->CreateModels();
        m_app->GetSourceModel(m_source);
        m_app->GetSettingsModel(m_settings);
        m_source->EnsureScreenCaptureSource();
        m_screen = m_source->GetScreenCaptureModel();
        m_screen->SelectEntireScreenSource();
        m_screen->SetEnableRegion(TRUE);
        m_screen->SetRegion(kRegion);
        m_settings->SetWarnLargePreview(FALSE);
        m_frame.reset(new CKeldraMainFrame);
        ASSERT_TRUE(m_frame->LoadFrame(IDR_KELDRA_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app->m_pMainWnd = m_frame.get();
        m_frame->ShowWindow(SW_SHOWNORMAL);
        m_frame->MoveWindow(0, 0, 800, 600);
    }
    void TearDown() override
    {
        if (m_app)
            m_app->m_pMainWnd = nullptr;
        if (m_frame && m_frame->m_hWnd)
            m_frame->DestroyWindow();
        m_frame.reset();
        m_screen.Reset();
        m_source.Reset();
        m_settings.Reset();
        m_app.reset();
        m_capture.reset();
    }

    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
    bool SourceItemEnabled(UINT id)
    {
        HMENU popup = ::GetSubMenu(m_frame->GetMenu(), kSourceMenu);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(kSourceMenu, FALSE));
        return (::GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    std::vector<int> Region() const
    {
        return {m_screen->GetRegionLeft(), m_screen->GetRegionTop(), m_screen->GetRegionRight(),
                m_screen->GetRegionBottom()};
    }
    bool FrameShown() const { return m_frame->IsWindowVisible() && !m_frame->IsIconic(); }

    ProgramRegistryKey m_registry;
    CVxCoInitializer m_com;
    std::unique_ptr<ToolCapture> m_capture;
    std::unique_ptr<CKeldraApp> m_app;
    RefPtr<CKeldraSourceModel> m_source;
    RefPtr<CKeldraAppSettingsModel> m_settings;
    RefPtr<CKeldraSourceScreenCaptureModel> m_screen;
    std::unique_ptr<CKeldraMainFrame> m_frame;
};

TEST_F(SourceDialogCommandTest, EachCommandOpensItsDialogOnTheSourceModelWhenIdle)
{
    const struct
    {
        UINT id;
        const char* caption;
        int control;
    } cases[] = {
        {ID_KELDRA_SOURCE_CLIPPING, kClipping, IDC_KELDRA_CLIPPING_LEFT},
        {ID_KELDRA_SOURCE_OPTIONS, kSourceOptions, IDC_KELDRA_SOURCE_FRAME_RATE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(SourceItemEnabled(c.id));
        bool filled = false;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                filled = w.Exists(c.control);
                w.Click(IDOK);
            },
            c.caption);
        driver.Start();
        Command(c.id);
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(filled);
    }
}

TEST_F(SourceDialogCommandTest, ClippingWarnsOfALargePreviewOnlyWhenItChangedTheArea)
{
    // A large area with the preview on, the warning kept back until both are so.
    m_screen->SetRegion({0, 0, 640, 480});
    m_source->GetPreviewModel()->StartPreview();
    ASSERT_TRUE(m_source->GetPreviewModel()->IsPreviewOn());
    m_settings->SetWarnLargePreview(TRUE);

    // The box ticks its check box, so a box for the unchanged area would leave none for the
    // changed one: the case current at the time of the box tells which one warned.
    std::string current;
    std::string warnedFor;
    const struct
    {
        const char* name;
        const char* right;
    } cases[] = {{"unchanged", nullptr}, {"changed", "600"}};
    DialogDriver driver;
    for (const auto& c : cases)
    {
        driver.Expect(
            [&c](DriverWindow& w) {
                if (c.right)
                    TypeEdge(w, IDC_KELDRA_CLIPPING_RIGHT, c.right);
                w.Click(IDOK);
            },
            kClipping);
    }
    driver.Expect(
        [&](DriverWindow& w) {
            warnedFor = current;
            w.Click(kCheckBoxId);
            w.PostClick(kCheckBoxOkId);
        },
        kAppName);
    driver.Start();
    for (const auto& c : cases)
    {
        current = c.name;
        Command(ID_KELDRA_SOURCE_CLIPPING);
    }
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("changed", warnedFor);
    EXPECT_EQ(600, m_screen->GetRegionRight());
    EXPECT_FALSE(m_settings->GetWarnLargePreview()) << "the check box turned the warning off";
}

TEST_F(SourceDialogCommandTest, TheFreehandToolTakesADraggedRegionWithTheFrameOutOfTheWay)
{
    m_settings->SetMinimizeDuringAreaSelection(TRUE);
    // The pan window with the cursor's position tells when the tool saw the mouse move.
    m_screen->SetShowPanWindow(TRUE);
    m_screen->SetShowXYPosInfo(TRUE);
    RefPtr<CKeldraSourcePreviewModel> preview = m_source->GetPreviewModel();
    preview->StartPreview();
    ASSERT_TRUE(preview->IsPreviewOn());
    bool toolRan = false;
    bool frameAway = false;
    bool previewHeld = false;
    std::vector<std::string> shown;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            w.PostClick(IDC_KELDRA_CLIPPING_FREEHAND);
            const HWND tool = RunningRegionTool();
            toolRan = tool != nullptr;
            if (!toolRan)
                return;
            frameAway = !::IsWindowVisible(m_frame->m_hWnd) || ::IsIconic(m_frame->m_hWnd);
            previewHeld = !preview->IsPreviewOn();
            MoveToolTo(tool, 119, 99);
            MoveToolTo(tool, 120, 100);
            LeftButton(true);
            InputTaken(tool);
            MoveToolTo(tool, 200, 150);
            MoveToolTo(tool, 300, 240);
            LeftButton(false);
            WaitUntil([] { return ::FindWindowA("RegionWnd", nullptr) == nullptr; }, kToolWaitMs);
            WaitUntil([&] { return EdgeText(w, IDC_KELDRA_CLIPPING_LEFT) == "120"; }, kToolWaitMs);
            for (int id : kEdges)
                shown.push_back(EdgeText(w, id));
            w.Click(IDOK);
        },
        kClipping);
    driver.Start();
    Command(ID_KELDRA_SOURCE_CLIPPING);
    EXPECT_EQ("", driver.Finish());
    ASSERT_TRUE(toolRan);
    EXPECT_TRUE(frameAway) << "the frame is hidden while the tool runs";
    EXPECT_TRUE(previewHeld);
    EXPECT_EQ((std::vector<int>{120, 100, 300, 240}), Region());
    EXPECT_EQ((std::vector<std::string>{"120", "100", "300", "240"}), shown) << "the dialog shows the new region";
    EXPECT_TRUE(FrameShown());
    EXPECT_TRUE(preview->IsPreviewOn()) << "the hold is released";
}

TEST_F(SourceDialogCommandTest, AFailedToolBringsTheFrameAndThePreviewBackAndIsReported)
{
    m_settings->SetMinimizeDuringAreaSelection(TRUE);
    RefPtr<CKeldraSourcePreviewModel> preview = m_source->GetPreviewModel();
    preview->StartPreview();
    ASSERT_TRUE(preview->IsPreviewOn());
    m_capture->torvex->toolFailure = E_FAIL;
    AttendedBoxes attended;
    std::string box;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) { w.PostClick(IDC_KELDRA_CLIPPING_FREEHAND); }, kClipping);
    driver.Expect(
        [&](DriverWindow& w) {
            box = w.Text(kMessageBoxTextId);
            w.Click(IDOK);
        },
        std::string(), kSlowBoxWaitMs);
    driver.Start();
    Command(ID_KELDRA_SOURCE_CLIPPING);
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ(std::string(GetHResultText(E_FAIL).GetString()), box) << "the opener shows the tool's failure";
    EXPECT_TRUE(FrameShown());
    EXPECT_TRUE(preview->IsPreviewOn());
    EXPECT_EQ(nullptr, ::FindWindowA("#32770", kClipping));
}

TEST_F(SourceDialogCommandTest, ADialogThatFailsToSetItselfUpIsReportedInTheFramesErrorBox)
{
    // Capture Options gives up the global hot keys and takes them again: with none set, no box
    // about a key held elsewhere comes between.
    m_settings->SetStartStopHotkey(0, 0);
    m_settings->SetPauseResumeHotkey(0, 0);
    m_settings->SetCaptureFrameHotkey(0, 0);
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    m_app->GetDrawingOptionsModel(drawing);
    drawing->SetStartDrawingHotkey(0, 0);
    const HRESULT failure = E_ACCESSDENIED;
    const struct
    {
        const char* name;
        UINT id;
        HRESULT* failing;
        // The sheet whose Output Format page the user turns to, for the command that runs one.
        const char* sheet;
    } cases[] = {
        {kClipping, ID_KELDRA_SOURCE_CLIPPING, &m_capture->torvex->regionFailure, nullptr},
        {kSourceOptions, ID_KELDRA_SOURCE_OPTIONS, &m_capture->torvex->fillColorFailure, nullptr},
        {kCaptureOptions, ID_KELDRA_CAPTURE_OPTIONS, &m_capture->pageFailure, kCaptureOptions},
    };
    AttendedBoxes attended;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string box;
        DialogDriver driver;
        if (c.sheet)
        {
            driver.Expect([](DriverWindow& w) { ::SendMessageA(w.Handle(), PSM_SETCURSEL, kOutputFormatPage, 0); },
                          c.sheet);
        }
        ExpectMessageBox(driver, box);
        driver.Start();
        *c.failing = failure;
        Command(c.id);
        *c.failing = S_OK;
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(std::string(GetHResultText(failure).GetString()), box);
        EXPECT_FALSE(kfw::HasPendingException()) << "an exception left the command";
        EXPECT_TRUE(m_frame->IsWindowEnabled());
        EXPECT_EQ(nullptr, ::FindWindowA("#32770", c.name));
    }
}

} // namespace
