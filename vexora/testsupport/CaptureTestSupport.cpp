/*
 * Drives screen and sound recordings through the capture control and gives the tests known content
 * to check them by. Modules are registered first, as the control is created through COM; devices
 * are then picked by name, StartCapture ties the control to a NotificationSink, the caller polls
 * frame count and time, and StopCapture waits for the completion code. AnimationWindow paints
 * elapsed time as a colour, which PictureSteps reads back from recorded pictures. An ASSERT in a
 * helper leaves only that helper, so a caller that must stop as well asks HasFatalFailure.
 */
#include "CaptureTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "VexoraValues.h"
#include "WinePath.h"

// Display names as SelectByName passes them to the device list's Find: the class of device, the
// category's GUID, then the entry within it. They must match the list's names in full, unlike the
// friendly texts NameWithFriendlyText searches.
const wchar_t kTorvexMoniker[] =
    L"@device:sw:{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\{E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}";
const wchar_t kImaAdpcmMoniker[] = L"@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\17IMA ADPCM";
const wchar_t kKscrEncoderMoniker[] =
    L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";

namespace {

// The sink that notifications go to, reached through a global because a window procedure gets no
// object pointer. The sink constructed last takes it over, so tests keep one sink alive at a time.
NotificationSink* g_pSink = NULL;

// Runs on the thread that created the sink's window, when that thread handles its messages.
// Recording therefore needs no lock, but a thread that waits without handling messages sees no
// notification arrive.
LRESULT CALLBACK SinkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_pSink != NULL && message == g_pSink->Message())
    {
        NotificationSink::Record(window, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

typedef HRESULT(STDAPICALLTYPE* ServerFn)();

// Gives NULL when the module does not export the name. The step through void* keeps compilers from
// warning about a cast between unrelated function types.
ServerFn ServerEntry(HMODULE module, const char* name)
{
    return reinterpret_cast<ServerFn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Unregisters the modules the tests registered once every test has run.
class ModuleRegistrations : public ::testing::Environment
{
public:
    void Add(HMODULE module) { m_modules.push_back(module); }
    void TearDown() override
    {
        // Runs after the tests, outside the scope of any apartment they made, so the thread gets
        // one here for the COM calls that unregistering may make.
        ComApartment com(COINIT_APARTMENTTHREADED);
        // Last registered, first unregistered, so a module goes before those that were there when
        // it was registered.
        for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
        {
            ServerFn unregister = ServerEntry(*it, "DllUnregisterServer");
            EXPECT_NE(unregister, nullptr);
            if (unregister != NULL)
            {
                EXPECT_HRESULT_SUCCEEDED(unregister());
            }
        }
    }

private:
    // Modules whose registration succeeded. They are not freed here, so the handles still serve to
    // look up the unregister entry at the end.
    std::vector<HMODULE> m_modules;
};

// The module is added last: one that failed to load or to register is not unregistered at the end.
void RegisterModule(ModuleRegistrations* pRegistrations, const wchar_t* path)
{
    HMODULE module = LoadLibraryW(WinePath(path).c_str());
    ASSERT_NE(module, nullptr) << "cannot load the module";
    ServerFn reg = ServerEntry(module, "DllRegisterServer");
    ASSERT_NE(reg, nullptr);
    ASSERT_HRESULT_SUCCEEDED(reg());
    pRegistrations->Add(module);
}

} // namespace

// Does its work once per process, however many tests call it. The pointer is set before the
// modules are loaded, so a failure is reported by the first caller and not tried again by later
// ones.
void RegisterModules()
{
    static ModuleRegistrations* pRegistrations = NULL;
    if (pRegistrations != NULL)
    {
        return;
    }
    // The test framework takes ownership of the environment and deletes it, so there is no delete
    // here.
    pRegistrations = new ModuleRegistrations;
    ::testing::AddGlobalTestEnvironment(pRegistrations);
    const wchar_t* const modules[] = {VEXORA_DLL_PATH, TORVEX_DLL_PATH, PALLOX_DLL_PATH,
                                      QUENBY_DLL_PATH, ULVADE_DLL_PATH, TAMRIN_DLL_PATH};
    for (const wchar_t* path : modules)
    {
        RegisterModule(pRegistrations, path);
    }
}

NotificationSink::NotificationSink() : m_window(NULL), m_message(RegisterWindowMessageW(L"VEXORA_CAPTURE_TEST_NOTIFY"))
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SinkWindowProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"VexoraCaptureTestSink";
    // The class outlives the sink, so for a second sink this call fails and the window is made
    // from the class already there. The result is not checked for that reason.
    RegisterClassW(&wc);
    m_window = CreateWindowW(L"VexoraCaptureTestSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    g_pSink = this;
}

NotificationSink::~NotificationSink()
{
    // Cleared before the window goes, so that messages sent while it is destroyed take the default
    // path and do not reach a sink half torn down.
    g_pSink = NULL;
    DestroyWindow(m_window);
}

void NotificationSink::Record(HWND, WPARAM code, LPARAM value)
{
    if (g_pSink != NULL)
    {
        g_pSink->m_received.push_back({code, value});
    }
}

// Looks at everything received since the sink was built. A code from an earlier recording still
// counts, so WaitFor then returns at once; a new recording needs a new sink.
bool NotificationSink::HasReceived(WPARAM code) const
{
    return std::any_of(m_received.begin(), m_received.end(), [code](const Notification& n) { return n.code == code; });
}

bool NotificationSink::WaitFor(WPARAM code, DWORD timeoutMs)
{
    return WaitUntil([&] { return HasReceived(code); }, timeoutMs, true);
}

// Gives -1 when the control refuses the question. That lies below any time a recording waits for,
// so a polling caller goes on until its timeout.
double RecordedTime(IVexoraCapture* pControl)
{
    double recorded = 0;
    return SUCCEEDED(pControl->get_RecordedTime(&recorded)) ? recorded : -1;
}

long CapturedFrames(IVexoraCapture* pControl)
{
    long captured = 0;
    return SUCCEEDED(pControl->get_CapturedFrames(&captured)) ? captured : -1;
}

// The rectangle and the window are set before the thread starts, because PaintThread reads both
// without a lock. The quit event is manual-reset and stays set once signalled.
AnimationWindow::AnimationWindow(int left, int top, int width, int height)
    : m_window(NULL), m_quit(CreateEventW(NULL, TRUE, FALSE, NULL)), m_thread(NULL)
{
    m_rect = {left, top, left + width, top + height};
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"VexoraCaptureTestAnimation";
    RegisterClassW(&wc);
    m_window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Animation", WS_POPUP | WS_VISIBLE, left, top, width,
                               height, NULL, NULL, wc.hInstance, NULL);
    m_thread = CreateThread(NULL, 0, PaintThread, this, 0, NULL);
    // The display maps the window a moment after it is made: the animation is there once the
    // screen shows it. A window that never shows fails the tests' checks of what was captured.
    WaitUntil([this] { return StepShownBy(m_window) >= 0; }, kCaptureWaitMs, true);
}

// The thread draws into the window and reads this object, so it must have ended before either
// goes. Windows lets only the thread that created a window destroy it, so the destructor runs on
// the constructing thread.
AnimationWindow::~AnimationWindow()
{
    SetEvent(m_quit);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_quit);
    DestroyWindow(m_window);
}

// The step is held in red alone, while green and blue stay fixed as the mark of the animation. Red
// wraps at 256: step 300 gives red 44, the same colour as step 44.
COLORREF AnimationWindow::ColourOfStep(int step)
{
    return RGB(step % 256, 0x80, 0x40);
}

// Reads a step back from blue, green, red bytes, or gives -1 for a colour that is not the
// animation's. Green and blue may be off by 2, as conversion may shift them: green 0x7E to 0x82
// passes, 0x83 does not. Red is returned as it is, so a step may come back slightly shifted, and
// always modulo 256.
int AnimationWindow::StepOfPixel(const BYTE* bgr)
{
    if (std::abs(bgr[1] - 0x80) > 2 || std::abs(bgr[0] - 0x40) > 2)
    {
        return -1;
    }
    return bgr[2];
}

// Reads the centre of the window's place from the screen, not from the window, so a window not yet
// shown or covered by another gives the colour on top. A failed GetPixel returns all bits set,
// which reads as white and so as -1.
int AnimationWindow::StepShownBy(HWND window)
{
    RECT rc;
    GetWindowRect(window, &rc);
    HDC screen = GetDC(NULL);
    const COLORREF colour = GetPixel(screen, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ReleaseDC(NULL, screen);
    const BYTE bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    return StepOfPixel(bgr);
}

DWORD WINAPI AnimationWindow::PaintThread(LPVOID pParam)
{
    AnimationWindow* pThis = static_cast<AnimationWindow*>(pParam);
    const DWORD start = GetTickCount();
    // Paints before the first look at the quit event, so the window gets its colour at least once.
    // The wait of 10 ms paces the loop and ends it promptly.
    do
    {
        // One step lasts 100 ms: 1250 ms after the start gives step 12. The unsigned subtraction
        // stays right when the tick count wraps.
        const int step = static_cast<int>((GetTickCount() - start) / 100);
        HDC dc = GetDC(pThis->m_window);
        HBRUSH brush = CreateSolidBrush(ColourOfStep(step));
        RECT rc = {0, 0, pThis->m_rect.right - pThis->m_rect.left, pThis->m_rect.bottom - pThis->m_rect.top};
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        ReleaseDC(pThis->m_window, dc);
        // GDI batches drawing calls per thread; without the flush the colour could reach the
        // screen late.
        GdiFlush();
    } while (WaitForSingleObject(pThis->m_quit, 10) == WAIT_TIMEOUT);
    return 0;
}

void SetCaptureRegion(ITorvex* pTorvex, const RECT& region)
{
    ASSERT_HRESULT_SUCCEEDED(pTorvex->put_CaptureSource(CAPTURE_FULLSCREEN));
    ASSERT_HRESULT_SUCCEEDED(pTorvex->put_EnableRegion(VARIANT_TRUE));
    // Right and bottom first may be refused while left and top sit beyond them, and the other
    // way round; set the outer edges twice.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Results are ignored here, as a refusal in the first pass is expected. To go from
        // 200..300 to 0..100, right = 100 may be refused below left = 200; left = 0 is then taken,
        // and the second pass sets right = 100. The reads after the loop check the outcome.
        pTorvex->put_RegionRight(region.right);
        pTorvex->put_RegionBottom(region.bottom);
        pTorvex->put_RegionLeft(region.left);
        pTorvex->put_RegionTop(region.top);
    }
    long value = 0;
    ASSERT_HRESULT_SUCCEEDED(pTorvex->get_RegionLeft(&value));
    ASSERT_EQ(value, region.left);
    ASSERT_HRESULT_SUCCEEDED(pTorvex->get_RegionRight(&value));
    ASSERT_EQ(value, region.right);
    ASSERT_HRESULT_SUCCEEDED(pTorvex->put_CaptureFrameRate(10.0f));
    ASSERT_HRESULT_SUCCEEDED(pTorvex->put_ShowCursor(VARIANT_FALSE));
}

void CreateScreenCapture(const RECT& region, ScreenCapture& capture)
{
    RegisterModules();
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(capture.control.Receive())));
    ComPtr<IVexoraDeviceList> devices;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoDevices(devices.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(devices.Get(), kTorvexMoniker));
    ComPtr<IUnknown> source;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoSource(1, source.Receive()));
    ASSERT_HRESULT_SUCCEEDED(source.As(IID_ITorvex, capture.torvex));
    SetCaptureRegion(capture.torvex.Get(), region);
}

// An empty name selects index -1, which SelectSound uses for no codec. Find may succeed and still
// leave a negative index; that becomes E_INVALIDARG, so an unknown name never ends up as the -1
// selection.
HRESULT SelectByName(IVexoraDeviceList* pList, const std::wstring& name)
{
    if (name.empty())
    {
        return pList->Select(-1);
    }
    BSTR text = SysAllocString(name.c_str());
    long index = -1;
    HRESULT hr = pList->Find(text, &index);
    SysFreeString(text);
    if (FAILED(hr))
    {
        return hr;
    }
    if (index < 0)
    {
        return E_INVALIDARG;
    }
    return pList->Select(index);
}

// Takes ownership of the string and frees it, so the caller must not use it afterwards. NULL gives
// an empty text, and taking the length from the BSTR keeps embedded null characters.
std::wstring ToBstrText(BSTR text)
{
    std::wstring result = text != NULL ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// Both vectors grow together, so the same index in each means the same entry. An entry that cannot
// be fetched is left out of both, after which positions no longer match the list's own indexes;
// select by name, not by position.
std::vector<std::wstring> EntryNames(IVexoraDeviceList* pList, std::vector<std::wstring>* pFriendlyNames)
{
    std::vector<std::wstring> names;
    long count = 0;
    EXPECT_HRESULT_SUCCEEDED(pList->get_Count(&count));
    for (long i = 0; i < count; ++i)
    {
        ComPtr<IVexoraDeviceEntry> entry;
        EXPECT_HRESULT_SUCCEEDED(pList->get_Item(i, entry.Receive()));
        if (!entry)
        {
            continue;
        }
        BSTR text = NULL;
        entry->get_Name(&text);
        names.push_back(ToBstrText(text));
        if (pFriendlyNames != NULL)
        {
            // ToBstrText has freed the previous string; without the reset, a failing getter would
            // leave that pointer to be freed again.
            text = NULL;
            entry->get_FriendlyName(&text);
            pFriendlyNames->push_back(ToBstrText(text));
        }
    }
    return names;
}

// Gives the full name of the first entry whose friendly name contains the text, case included, or
// an empty string. Callers check for empty before SelectByName, where it would mean the -1
// selection.
std::wstring NameWithFriendlyText(IVexoraDeviceList* pList, const std::wstring& text)
{
    std::vector<std::wstring> friendly;
    const std::vector<std::wstring> names = EntryNames(pList, &friendly);
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (friendly[i].find(text) != std::wstring::npos)
        {
            return names[i];
        }
    }
    return std::wstring();
}

// The target file and the notification window are set before Prepare, and the state is checked
// between Prepare and Start, which get the same mode. Window handles fit in 32 bits, so the cast
// to long loses nothing.
void StartCapture(IVexoraCapture* pControl, NotificationSink& sink, const std::wstring& path, long mode)
{
    BSTR file = SysAllocString(path.c_str());
    ASSERT_HRESULT_SUCCEEDED(pControl->put_TargetFile(file));
    SysFreeString(file);
    ASSERT_HRESULT_SUCCEEDED(pControl->SetNotificationTarget(
        static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));
    ASSERT_HRESULT_SUCCEEDED(pControl->Prepare(mode));
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(pControl->get_State(&state));
    ASSERT_EQ(state, 3);
    ASSERT_HRESULT_SUCCEEDED(pControl->Start(mode));
}

void StopCapture(IVexoraCapture* pControl, NotificationSink& sink)
{
    ASSERT_HRESULT_SUCCEEDED(pControl->Stop());
    ASSERT_TRUE(sink.WaitFor(1, 10000)) << "no completion notification";
}

// Code 2 need not have come, but if it did it must carry the disk-full error. Code 1, which
// StopCapture takes as completion, must not appear at all.
void ExpectEndedByFullDisk(IVexoraCapture* pControl, const NotificationSink& sink)
{
    for (const Notification& n : sink.Received())
    {
        EXPECT_NE(n.code, 1u) << "a capture that ran out of room is not completed";
        if (n.code == 2)
        {
            EXPECT_EQ(static_cast<HRESULT>(n.value), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
        }
    }
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(pControl->get_State(&state));
    EXPECT_EQ(state, 1);
}

// True means the output was read, not that the command succeeded: its exit code and error text are
// dropped. False covers a missing runtime folder, a failed start, a timeout and an unreadable
// file.
bool RunHostCommand(const std::wstring& commandLine, DWORD timeoutMs, std::string& output)
{
    // Wine starts a host program without a process handle to wait on and without passing it
    // our pipes: the shell writes the output into a file of the session's runtime folder and
    // renames it when the command has ended.
    output.clear();
    wchar_t runtime[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"XDG_RUNTIME_DIR", runtime, MAX_PATH);
    // The call gives 0 for an unset variable, and the size needed when the buffer is too small;
    // neither leaves a usable path.
    if (length == 0 || length >= MAX_PATH)
    {
        return false;
    }
    // The process id keeps test processes running side by side apart, the serial number the calls
    // within one process.
    static LONG serial = 0;
    const std::wstring unixPath = std::wstring(runtime) + L"/vexcap_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                  std::to_wstring(InterlockedIncrement(&serial));
    const std::wstring windowsPath = WinePath(unixPath.c_str());
    const std::wstring part = unixPath + L".part";
    // The final name appears only through the rename, so whoever finds it finds the whole output.
    // The semicolon makes the rename follow a failed command too, which would otherwise cost the
    // full timeout. The command stands inside double quotes and so cannot contain any itself.
    const std::wstring shell =
        L"/bin/sh -c \"" + commandLine + L" >" + part + L" 2>/dev/null; mv " + part + L" " + unixPath + L"\"";
    // CreateProcessW may write into its command line, so it gets a mutable, null-terminated copy.
    std::vector<wchar_t> line(shell.begin(), shell.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
    {
        return false;
    }
    for (HANDLE handle : {process.hThread, process.hProcess})
    {
        if (handle != NULL && handle != INVALID_HANDLE_VALUE)
        {
            CloseHandle(handle);
        }
    }
    if (!WaitUntil([&] { return GetFileAttributesW(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs))
    {
        return false;
    }
    HANDLE file = CreateFileW(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file != INVALID_HANDLE_VALUE)
    {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        {
            output.append(buffer, read);
        }
        CloseHandle(file);
    }
    DeleteFileW(windowsPath.c_str());
    return file != INVALID_HANDLE_VALUE;
}

// The short listing starts each line with the stream's index, where atoi stops at the first
// non-digit: a line beginning with 42 and a tab gives 42. An empty result means no streams or a
// failed command, but the latter also fails the test.
std::vector<int> SoundServerStreams()
{
    std::string listing;
    std::vector<int> streams;
    if (!RunHostCommand(L"/usr/bin/pactl list short sink-inputs", 5000, listing))
    {
        ADD_FAILURE() << "cannot run pactl";
        return streams;
    }
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty())
        {
            streams.push_back(std::atoi(line.c_str()));
        }
    }
    return streams;
}

// Finds the animation step at the centre of each 24-bit picture, with -1 where the data is too
// short or the colour is foreign, so results stay aligned with the pictures. Rows are padded to 4
// bytes: width 50 gives 150 bytes, stride 152, and with height 48 the pixel starts at 24 * 152 +
// 75 = 3723.
std::vector<int> PictureSteps(const std::vector<TestSample>& pictures, long width, long height)
{
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t offset = static_cast<size_t>(height / 2) * stride + static_cast<size_t>(width / 2) * 3;
    std::vector<int> steps;
    for (const TestSample& picture : pictures)
    {
        steps.push_back(picture.data.size() >= offset + 3 ? AnimationWindow::StepOfPixel(&picture.data[offset]) : -1);
    }
    return steps;
}

// The codec may be a full name or part of a friendly name; a full name wins. An empty one selects
// no compressor explicitly, so an earlier choice does not linger.
void SelectSound(IVexoraCapture* pControl, const std::wstring& soundCodec)
{
    ComPtr<IVexoraDeviceList> list;
    ASSERT_HRESULT_SUCCEEDED(pControl->get_AudioDevices(list.Receive()));
    const std::wstring monitor = NameWithFriendlyText(list.Get(), L"Monitor of Null");
    ASSERT_FALSE(monitor.empty());
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), monitor));
    ASSERT_HRESULT_SUCCEEDED(pControl->get_AudioCompressors(list.Receive()));
    if (soundCodec.empty())
    {
        ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), std::wstring()));
        return;
    }
    const std::vector<std::wstring> names = EntryNames(list.Get());
    const bool named = std::find(names.begin(), names.end(), soundCodec) != names.end();
    const std::wstring codec = named ? soundCodec : NameWithFriendlyText(list.Get(), soundCodec);
    ASSERT_FALSE(codec.empty()) << "no sound codec named like that";
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), codec));
}

namespace {

// The animation is declared before the capture, so it is on screen when recording starts and is
// destroyed after the capture is released. On an early return `captured` keeps the caller's value.
void RecordInto(const AnimationRecording& recording, const std::wstring& path, long& captured)
{
    RegisterModules();
    const RECT& r = recording.region;
    AnimationWindow animation(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ScreenCapture capture;
    CreateScreenCapture(r, capture);
    ASSERT_TRUE(capture.control);
    ComPtr<IVexoraDeviceList> list;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(list.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), kKscrEncoderMoniker));
    if (!recording.soundCodec.empty())
    {
        SelectSound(capture.control.Get(), recording.soundCodec);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    NotificationSink sink;
    StartCapture(capture.control.Get(), sink, path, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Both must be reached: a slow machine may record the seconds with too few frames, a
            // fast one the frames too early.
            return CapturedFrames(capture.control.Get()) >= recording.minFrames &&
                   RecordedTime(capture.control.Get()) >= recording.seconds;
        },
        kCaptureWaitMs, true));
    StopCapture(capture.control.Get(), sink);
    ASSERT_EQ(sink.Received().back().value, 1) << "the recording did not complete";
    captured = CapturedFrames(capture.control.Get());
}

} // namespace

// ASSERT macros need a function returning void, so RecordInto does the work and hands back the
// count. The result is -1 if it gave up before reading one.
long RecordAnimation(const AnimationRecording& recording, const std::wstring& path)
{
    long captured = -1;
    RecordInto(recording, path, captured);
    return captured;
}

// Sound only, so neither animation nor region is set up, and only the recorded time decides when
// to stop. Format and preview are set before StartCapture prepares the control.
void RecordNarration(const std::wstring& soundCodec, double seconds, const std::wstring& path)
{
    RegisterModules();
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(control.Receive())));
    ASSERT_HRESULT_SUCCEEDED(control->put_TargetFormat(VexoraTargetWav));
    ASSERT_HRESULT_SUCCEEDED(control->put_PreviewOn(0));
    SelectSound(control.Get(), soundCodec);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    NotificationSink sink;
    StartCapture(control.Get(), sink, path, 3);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(WaitUntil([&] { return RecordedTime(control.Get()) >= seconds; }, kCaptureWaitMs, true));
    StopCapture(control.Get(), sink);
    ASSERT_EQ(sink.Received().back().value, 1) << "the narration did not complete";
}

// Null when the object cannot be created. A refused type text fails the test but still returns the
// object.
ComPtr<IVexoraMediaType> TypeOf(const wchar_t* major, const wchar_t* subtype)
{
    ComPtr<IVexoraMediaType> type = CreateToolkitObject<IVexoraMediaType>(CLSID_VexoraMediaType, IID_IVexoraMediaType);
    if (type)
    {
        BSTR majorText = SysAllocString(major);
        BSTR subtypeText = SysAllocString(subtype);
        EXPECT_HRESULT_SUCCEEDED(type->put_MajorType(majorText));
        EXPECT_HRESULT_SUCCEEDED(type->put_Subtype(subtypeText));
        SysFreeString(majorText);
        SysFreeString(subtypeText);
    }
    return type;
}

bool operator==(const CopiedSample& a, const CopiedSample& b)
{
    return a.data == b.data && a.hasTime == b.hasTime && a.start == b.start && a.stop == b.stop && a.sync == b.sync &&
           a.discontinuity == b.discontinuity;
}

namespace {

// The halves go through uint32_t so that a low half with its top bit set is not sign-extended over
// the high one: low = -1294967296 with high = 0 gives 3000000000, which is 300 seconds in units of
// 100 ns.
REFERENCE_TIME JoinedTime(long low, long high)
{
    return static_cast<REFERENCE_TIME>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                       static_cast<uint32_t>(low));
}

} // namespace

CopiedSample CopyOfSample(IVexoraSample* pSample)
{
    CopiedSample copy;
    long length = 0;
    EXPECT_HRESULT_SUCCEEDED(pSample->get_ActualLength(&length));
    VARIANT data;
    VariantInit(&data);
    EXPECT_HRESULT_SUCCEEDED(pSample->get_Data(&data));
    // The bytes are copied only from a byte array that holds at least the stated length; otherwise
    // the copy stays empty. The array may be longer than the sample's actual data, so the length
    // decides.
    if (data.vt == (VT_ARRAY | VT_UI1) && length >= 0 &&
        static_cast<ULONG>(length) <= data.parray->rgsabound[0].cElements)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data.parray->pvData);
        copy.data.assign(bytes, bytes + length);
    }
    // Frees the array, so the bytes must have been copied by now.
    VariantClear(&data);
    long t[4] = {};
    // Only S_OK counts as having times; another success code reads as none. The halves start at
    // zero for a call that does not fill them.
    copy.hasTime = pSample->GetTime(&t[0], &t[1], &t[2], &t[3]) == S_OK;
    copy.start = JoinedTime(t[0], t[1]);
    copy.stop = JoinedTime(t[2], t[3]);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(pSample->get_SyncPoint(&flag));
    copy.sync = flag != VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(pSample->get_Discontinuity(&flag));
    copy.discontinuity = flag != VARIANT_FALSE;
    return copy;
}
