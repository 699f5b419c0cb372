/*
 * Creates the filter straight from its DLL and gives the tests what they need to drive and observe
 * it: synthesized input, a window with four known colours, a graph that ends in a recording sink,
 * and logs of message boxes and callbacks. The fixture clears the stored settings before it
 * creates the filter and again after it releases it, so tests do not inherit each other's
 * settings. Input, window and box changes take effect asynchronously, so the helpers poll with
 * WaitUntil up to a time limit. The logs are filled and read under a lock, because the reporting
 * thread need not be the one running the test.
 */
#include "TorvexTestSupport.h"

#include "WinePath.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Torvex";

// How long synthesized input and the screen may take to show a change, on a loaded machine.
const DWORD kScreenMs = 5000;

// A failed GetCursorPos counts as not being there, so a caller that polls simply tries again.
bool CursorAt(int x, int y)
{
    POINT pt;
    return GetCursorPos(&pt) && pt.x == x && pt.y == y;
}

bool LeftButtonDown()
{
    // The high bit means the button is down now; the remaining bits are masked off because they
    // say nothing about the present state.
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

} // namespace

HMODULE TorvexModule()
{
    // Loaded on the first call and kept: the handle is not freed here, so the code stays mapped
    // while objects made from it are alive. Later calls return the first result, NULL included.
    static HMODULE s_module = LoadLibraryA(WinePath(TORVEX_DLL_PATH).c_str());
    return s_module;
}

// Asks the DLL's own DllGetClassObject for the factory, so the filter need not be registered on
// the machine. On success the caller owns the reference; the out pointer is cleared first, so the
// early failures leave it NULL.
HRESULT CreateTorvex(IBaseFilter** ppFilter)
{
    *ppFilter = NULL;
    HMODULE hModule = TorvexModule();
    if (hModule == NULL)
        return HRESULT_FROM_WIN32(GetLastError());
    typedef HRESULT(STDAPICALLTYPE * GetClassObjectFn)(REFCLSID, REFIID, void**);
    // The step through void (*)() avoids the compiler warning about casting between unlike
    // function types.
    GetClassObjectFn getClassObject =
        reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, "DllGetClassObject")));
    if (getClassObject == NULL)
        return E_FAIL;
    ComPtr<IClassFactory> factory;
    const HRESULT hr = getClassObject(CLSID_Torvex, IID_IClassFactory, reinterpret_cast<void**>(factory.Receive()));
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(NULL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
}

const char* StoredSettingsKey()
{
    return kSettingsKey;
}

void ResetStoredSettings()
{
    // The result is ignored because the key may well not exist yet. RegDeleteKeyA does not remove
    // a key that has subkeys.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSettingsKey);
}

// Returns the first pin the filter enumerates. The pointer is empty if the enumeration fails or
// yields nothing, so callers test it before use.
ComPtr<IPin> CapturePin(IBaseFilter* pFilter)
{
    ComPtr<IPin> pin;
    ComPtr<IEnumPins> pins;
    if (SUCCEEDED(pFilter->EnumPins(pins.Receive())))
        pins->Next(1, pin.Receive(), NULL);
    return pin;
}

// --- synthesized input -----------------------------------------------------------------------

bool MouseTo(int x, int y)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute mouse positions run from 0 to 65535 across the primary screen. Dividing by the size
    // less one maps the last pixel to the end of that range: on a screen 1920 wide, x = 1919 gives
    // 65535.
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    // SendInput only queues the event, so success means that the system reports the cursor on
    // exactly this pixel.
    return WaitUntil([x, y] { return CursorAt(x, y); }, kScreenMs);
}

// A press stays in force for the whole desktop until it is released, so each call with true needs
// a later one with false.
bool LeftButton(bool down)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    return WaitUntil([down] { return LeftButtonDown() == down; }, kScreenMs);
}

void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Sending down and up in one call keeps other input from getting between them. Nothing is
    // waited for here; WaitUntilInputTaken can follow when the target window must have handled the
    // key.
    SendInput(2, in, sizeof in[0]);
}

// Relies on WM_PAINT being delivered only when the window's thread has no other messages queued.
// One pixel is marked invalid, and once that mark is gone the input queued before it has been
// taken. A window that was destroyed meanwhile counts as done, since the input may have closed it.
bool WaitUntilInputTaken(HWND hWnd)
{
    const RECT corner = {0, 0, 1, 1};
    if (!InvalidateRect(hWnd, &corner, FALSE))
        return false;
    return WaitUntil([hWnd] { return !IsWindow(hWnd) || !GetUpdateRect(hWnd, NULL, FALSE); }, kScreenMs);
}

// --- TorvexTest -------------------------------------------------------------------------------

void TorvexTest::SetUp()
{
    // Must come before the filter is created, so that it starts with no stored settings.
    ResetStoredSettings();
    ASSERT_HRESULT_SUCCEEDED(CreateTorvex(m_filter.Receive()));
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_ITorvex, m_torvex));
}

void TorvexTest::TearDown()
{
    // Released before the key is deleted, so that anything stored while the filter goes away is
    // removed as well.
    ReleaseFilter();
    ResetStoredSettings();
}

void TorvexTest::ReleaseFilter()
{
    // Both pointers hold references to the same filter, so both must go before it can be
    // destroyed. A reference kept elsewhere, such as in a CaptureGraph, still keeps it alive.
    m_torvex.Reset();
    m_filter.Reset();
}

// Leaves the stored settings alone, unlike SetUp, so a test can see what a new filter reads back
// from the previous one.
void TorvexTest::Recreate()
{
    ReleaseFilter();
    ASSERT_HRESULT_SUCCEEDED(CreateTorvex(m_filter.Receive()));
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_ITorvex, m_torvex));
}

// --- PatternWindow ----------------------------------------------------------------------------

COLORREF PatternWindow::QuadrantColour(int x, int y, int width, int height)
{
    // The halves are integer divisions, matching the rectangles in WndProc: at width 101 the left
    // half is columns 0 to 49 and the right half 50 to 100.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!right && !bottom)
        return RGB(255, 0, 0);
    if (right && !bottom)
        return RGB(0, 255, 0);
    if (!right && bottom)
        return RGB(0, 0, 255);
    return RGB(255, 255, 255);
}

LRESULT CALLBACK PatternWindow::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Claims the erase as done, so no background colour shows between the quadrants being painted.
    if (uMsg == WM_ERASEBKGND)
        return TRUE;
    if (uMsg != WM_PAINT)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    const RECT quads[4] = {{0, 0, w / 2, h / 2}, {w / 2, 0, w, h / 2}, {0, h / 2, w / 2, h}, {w / 2, h / 2, w, h}};
    for (const RECT& q : quads)
    {
        // The top left corner of a quadrant lies inside it, so it is enough to pick the colour.
        HBRUSH hBrush = CreateSolidBrush(QuadrantColour(q.left, q.top, w, h));
        FillRect(hdc, &q, hBrush);
        DeleteObject(hBrush);
    }
    EndPaint(hWnd, &ps);
    return 0;
}

PatternWindow::PatternWindow(int x, int y, int width, int height, DWORD style, DWORD exStyle) : m_hWnd(NULL)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "TorvexTestPattern";
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    // Fails harmlessly from the second window on, because the class is already registered;
    // CreateWindowExA then uses the existing one.
    RegisterClassA(&wc);
    m_hWnd = CreateWindowExA(exStyle, "TorvexTestPattern", "Pattern", style, x, y, width, height, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
    UpdateWindow(m_hWnd);
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(WaitUntilShown()) << "the pattern window did not appear";
}

PatternWindow::~PatternWindow()
{
    Destroy();
}

bool PatternWindow::ShownOnScreen() const
{
    RECT rc;
    // Below 2 pixels in either direction some quadrants would be empty and could not be checked.
    if (!IsWindow(m_hWnd) || !GetClientRect(m_hWnd, &rc) || rc.right < 2 || rc.bottom < 2)
        return false;
    POINT origin = {0, 0};
    ClientToScreen(m_hWnd, &origin);
    // Reads the screen and not the window's own DC, so a window that is covered or not yet
    // composed does not pass.
    HDC hdc = GetDC(NULL);
    bool shown = hdc != NULL;
    // Samples the middle of each quadrant, well away from the borders: a client width of 200 gives
    // x = 50 and 150, with the split at 100.
    const int xs[] = {rc.right / 4, 3 * rc.right / 4};
    const int ys[] = {rc.bottom / 4, 3 * rc.bottom / 4};
    for (int x : xs)
        for (int y : ys)
            shown = shown && GetPixel(hdc, origin.x + x, origin.y + y) == QuadrantColour(x, y, rc.right, rc.bottom);
    if (hdc != NULL)
        ReleaseDC(NULL, hdc);
    return shown;
}

bool PatternWindow::WaitUntilShown()
{
    return WaitUntil([this] { return ShownOnScreen(); }, kScreenMs, true);
}

bool PatternWindow::SetPos(int x, int y, int width, int height, UINT flags)
{
    // The NULL is the same as HWND_TOP, so the window is also raised unless flags contains
    // SWP_NOZORDER. Success includes the pattern being visible at its new place.
    return SetWindowPos(m_hWnd, NULL, x, y, width, height, flags) && WaitUntilShown();
}

void PatternWindow::Destroy()
{
    // The handle is cleared below, so the destructor can call this again after a test has. The
    // IsWindow check covers a window that was closed by other means.
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    m_hWnd = NULL;
    PumpMessages();
}

// --- Frame ------------------------------------------------------------------------------------

bool Frame::Valid() const
{
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives a stride of 16
    // bytes. The positive height required below means the rows are stored bottom up, as Pixel
    // assumes.
    const LONG stride = ((m_bih.biWidth * m_bih.biBitCount + 31) / 32) * 4;
    return (m_bih.biBitCount == 24 || m_bih.biBitCount == 32) && m_bih.biHeight > 0 &&
           m_data.size() >= static_cast<size_t>(stride * m_bih.biHeight);
}

COLORREF Frame::Pixel(int x, int y) const
{
    const LONG stride = ((m_bih.biWidth * m_bih.biBitCount + 31) / 32) * 4;
    // Here y counts from the top while the rows are stored from the bottom, and the bytes run
    // blue, green, red. In a 24-bit frame of 5 by 4, pixel (2, 1) starts at (4 - 1 - 1) * 16 + 2 *
    // 3 = 38. The position is not checked, so call Valid first and stay inside the frame.
    const size_t offset = static_cast<size_t>((m_bih.biHeight - 1 - y) * stride + x * (m_bih.biBitCount / 8));
    return RGB(m_data[offset + 2], m_data[offset + 1], m_data[offset]);
}

// --- CaptureGraph -----------------------------------------------------------------------------

CaptureGraph::CaptureGraph(IBaseFilter* pSource) : m_source(pSource)
{
    *m_sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Video);
    if (!m_sink || FAILED(CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                           reinterpret_cast<void**>(m_graph.Receive()))))
        return;
    m_graph->AddFilter(m_source.Get(), L"Capture");
    m_graph->AddFilter(m_sink.Get(), L"Sink");
}

CaptureGraph::~CaptureGraph()
{
    if (!m_graph)
        return;
    // The graph is stopped before its filters are removed, so that none is taken out while
    // streaming.
    Stop();
    m_graph->RemoveFilter(m_sink.Get());
    m_graph->RemoveFilter(m_source.Get());
}

HRESULT CaptureGraph::Connect()
{
    if (!m_graph)
        return E_FAIL;
    const ComPtr<IPin> out = CapturePin(m_source.Get());
    if (!out)
        return E_FAIL;
    // ConnectDirect adds no converters between the pins, so the sink records just what the filter
    // delivers. The NULL type leaves the format to the two pins.
    return m_graph->ConnectDirect(out.Get(), m_sink->InputPin(), NULL);
}

HRESULT CaptureGraph::Disconnect()
{
    if (!m_graph)
        return E_FAIL;
    const ComPtr<IPin> out = CapturePin(m_source.Get());
    if (!out)
        return E_FAIL;
    // The graph disconnects one pin per call, so both ends need their own. If this one fails, the
    // sink's pin is left as it is.
    const HRESULT hr = m_graph->Disconnect(out.Get());
    if (FAILED(hr))
        return hr;
    return m_graph->Disconnect(m_sink->InputPin());
}

HRESULT CaptureGraph::Run()
{
    ComPtr<IMediaControl> control;
    HRESULT hr = m_graph.As(IID_IMediaControl, control);
    if (FAILED(hr))
        return hr;
    hr = control->Run();
    if (FAILED(hr))
        return hr;
    // Run may return before the change is complete, so this waits up to 2 seconds for it. The
    // state is not examined; the caller gets the result of Run.
    OAFilterState state;
    control->GetState(2000, &state);
    return hr;
}

HRESULT CaptureGraph::Pause()
{
    ComPtr<IMediaControl> control;
    const HRESULT hr = m_graph.As(IID_IMediaControl, control);
    if (FAILED(hr))
        return hr;
    return control->Pause();
}

HRESULT CaptureGraph::Stop()
{
    ComPtr<IMediaControl> control;
    const HRESULT hr = m_graph.As(IID_IMediaControl, control);
    if (FAILED(hr))
        return hr;
    return control->Stop();
}

// --- MessageBoxWatcher ------------------------------------------------------------------------

MessageBoxWatcher::MessageBoxWatcher() : m_stop(TRUE), m_hThread(NULL)
{
    // Removes the variable from the environment for as long as the watcher lives; the destructor
    // sets it to 1 whatever it was before.
    SetEnvironmentVariableA("KOVA_UNATTENDED", NULL);
    m_hThread = CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    m_stop.Set();
    // The thread uses the lock and the list of this object, so it must have ended before they are
    // destroyed. This can take some seconds if Watch is still waiting for a box to close.
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    SetEnvironmentVariableA("KOVA_UNATTENDED", "1");
}

std::vector<std::string> MessageBoxWatcher::Seen()
{
    CAutoLock lock(&m_lock);
    return m_seen;
}

DWORD WINAPI MessageBoxWatcher::ThreadProc(LPVOID pv)
{
    static_cast<MessageBoxWatcher*>(pv)->Watch();
    return 0;
}

namespace {

// Stores the first visible dialog of this process through lParam and returns FALSE to end the
// enumeration. Checking the process keeps dialogs of other programs from being answered.
BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    char cls[32] = {};
    GetClassNameA(hWnd, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hWnd))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A message box of this process on the screen, or NULL.
HWND ShownBox()
{
    HWND hBox = NULL;
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&hBox));
    return hBox;
}

} // namespace

void MessageBoxWatcher::Watch()
{
    for (;;)
    {
        HWND hBox = NULL;
        // The stop event is checked first, and then hBox stays NULL, which is how the loop below
        // tells a stop from a box.
        WaitUntil([&] { return m_stop.Check() || (hBox = ShownBox()) != NULL; }, INFINITE);
        if (hBox == NULL)
            return;
        char caption[128] = {}, text[512] = {};
        GetWindowTextA(hBox, caption, sizeof caption);
        GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
        {
            CAutoLock lock(&m_lock);
            // Logged before the box is answered, so code that resumes after its message box
            // already finds the entry in Seen, as caption, bar and text.
            m_seen.push_back(std::string(caption) + "|" + text);
        }
        PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        // The box is counted once: the next look starts when it has gone.
        WaitUntil([hBox] { return !IsWindow(hBox) || !IsWindowVisible(hBox); }, kScreenMs);
    }
}

// --- RecordingCallback ------------------------------------------------------------------------

RecordingCallback::RecordingCallback() : m_cRef(1), m_onWindow(NULL), m_onWindowContext(NULL)
{
}

RecordingCallback::~RecordingCallback() = default;

STDMETHODIMP RecordingCallback::QueryInterface(REFIID riid, void** ppv)
{
    // Both interfaces are served by the same pointer, and each successful query adds a reference.
    // The object starts with a count of 1, which belongs to its creator.
    if (riid == IID_IUnknown || riid == IID_ITorvexUserCallback)
    {
        *ppv = static_cast<ITorvexUserCallback*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP RecordingCallback::RegionDataProc(long lLeft, long lTop, long lRight, long lBottom, BYTE*)
{
    CAutoLock lock(&m_lock);
    RECT rc = {lLeft, lTop, lRight, lBottom};
    m_regions.push_back(rc);
    return S_OK;
}

STDMETHODIMP RecordingCallback::WindowDataProc(long lWindow, WindowSelectStatusConstants status, BYTE*)
{
    {
        // The lock ends with this block, before the hook runs, so the hook can wait for another
        // thread that reads the log. The entry is already there when it is called.
        CAutoLock lock(&m_lock);
        m_windows.push_back(std::make_pair(lWindow, status));
    }
    if (m_onWindow != NULL)
        m_onWindow(m_onWindowContext);
    return S_OK;
}

STDMETHODIMP RecordingCallback::NotifyCallbackProc(NotifyCallbackConstants code, BYTE*)
{
    CAutoLock lock(&m_lock);
    m_notifications.push_back(code);
    return S_OK;
}

std::vector<RECT> RecordingCallback::Regions()
{
    // Returns a copy made under the lock, so the caller can go through it while more reports
    // arrive.
    CAutoLock lock(&m_lock);
    return m_regions;
}

std::vector<std::pair<long, WindowSelectStatusConstants>> RecordingCallback::Windows()
{
    CAutoLock lock(&m_lock);
    return m_windows;
}

std::vector<NotifyCallbackConstants> RecordingCallback::Notifications()
{
    CAutoLock lock(&m_lock);
    return m_notifications;
}

int RecordingCallback::NotificationCount(NotifyCallbackConstants code)
{
    CAutoLock lock(&m_lock);
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (NotifyCallbackConstants c : m_notifications)
        n += c == code;
    return n;
}

bool RecordingCallback::WaitForNotification(NotifyCallbackConstants code, DWORD ms)
{
    // Counts from the creation of the object, so a notification that came before the call
    // satisfies it at once. The lock is taken anew for each look, which lets the notification in
    // between.
    return WaitUntil([&] { return NotificationCount(code) > 0; }, ms, true);
}

// Looks for the window and the status in the same report, at any time so far; the two in separate
// reports do not match.
bool RecordingCallback::WasReported(long lWindow, WindowSelectStatusConstants status)
{
    CAutoLock lock(&m_lock);
    for (const auto& w : m_windows)
        if (w.first == lWindow && w.second == status)
            return true;
    return false;
}
