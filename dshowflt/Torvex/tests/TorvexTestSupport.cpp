#include "TorvexTestSupport.h"

#include <new>

#include "WinePath.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Torvex";

} // namespace

HMODULE TorvexModule()
{
    static HMODULE s_module = LoadLibraryA(WinePath(TORVEX_DLL_PATH).c_str());
    return s_module;
}

HRESULT CreateTorvex(IBaseFilter** ppFilter)
{
    *ppFilter = NULL;
    HMODULE hModule = TorvexModule();
    if (hModule == NULL)
        return HRESULT_FROM_WIN32(GetLastError());
    typedef HRESULT(STDAPICALLTYPE * GetClassObjectFn)(REFCLSID, REFIID, void**);
    GetClassObjectFn getClassObject =
        reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, "DllGetClassObject")));
    if (getClassObject == NULL)
        return E_FAIL;
    IClassFactory* pFactory = NULL;
    HRESULT hr = getClassObject(CLSID_Torvex, IID_IClassFactory, reinterpret_cast<void**>(&pFactory));
    if (FAILED(hr))
        return hr;
    hr = pFactory->CreateInstance(NULL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
    pFactory->Release();
    return hr;
}

const char* StoredSettingsKey()
{
    return kSettingsKey;
}

void ResetStoredSettings()
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSettingsKey);
}

IPin* OutputPin(IBaseFilter* pFilter)
{
    IEnumPins* pEnum = NULL;
    if (FAILED(pFilter->EnumPins(&pEnum)))
        return NULL;
    IPin* pPin = NULL;
    pEnum->Next(1, &pPin, NULL);
    pEnum->Release();
    return pPin;
}

void PumpMessages(DWORD ms)
{
    const DWORD start = GetTickCount();
    do
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// --- synthesized input -----------------------------------------------------------------------

void MouseTo(int x, int y)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    Sleep(60);
}

void LeftButton(bool down)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    Sleep(60);
}

void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
    Sleep(60);
}

// --- PatternWindow ----------------------------------------------------------------------------

COLORREF PatternWindow::QuadrantColour(int x, int y, int width, int height)
{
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
    RegisterClassA(&wc);
    m_hWnd = CreateWindowExA(exStyle, "TorvexTestPattern", "Pattern", style, x, y, width, height, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
    UpdateWindow(m_hWnd);
    PumpMessages(300);
}

PatternWindow::~PatternWindow()
{
    Destroy();
}

void PatternWindow::Destroy()
{
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    m_hWnd = NULL;
    PumpMessages(100);
}

// --- Frame ------------------------------------------------------------------------------------

bool Frame::Valid() const
{
    const LONG stride = ((m_bih.biWidth * m_bih.biBitCount + 31) / 32) * 4;
    return (m_bih.biBitCount == 24 || m_bih.biBitCount == 32) && m_bih.biHeight > 0 &&
           m_data.size() >= static_cast<size_t>(stride * m_bih.biHeight);
}

COLORREF Frame::Pixel(int x, int y) const
{
    const LONG stride = ((m_bih.biWidth * m_bih.biBitCount + 31) / 32) * 4;
    const size_t offset = static_cast<size_t>((m_bih.biHeight - 1 - y) * stride + x * (m_bih.biBitCount / 8));
    return RGB(m_data[offset + 2], m_data[offset + 1], m_data[offset]);
}

// --- CaptureGraph -----------------------------------------------------------------------------

CaptureGraph::CaptureGraph(IBaseFilter* pSource) : m_pGraph(NULL), m_pSource(pSource), m_pSink(CVideoSink::Create())
{
    CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&m_pGraph));
    if (m_pGraph != NULL)
    {
        m_pGraph->AddFilter(m_pSource, L"Capture");
        m_pGraph->AddFilter(m_pSink, L"Sink");
    }
}

CaptureGraph::~CaptureGraph()
{
    if (m_pGraph != NULL)
    {
        Stop();
        m_pGraph->RemoveFilter(m_pSink);
        m_pGraph->RemoveFilter(m_pSource);
        m_pGraph->Release();
    }
    m_pSink->Release();
}

HRESULT CaptureGraph::Connect()
{
    if (m_pGraph == NULL)
        return E_FAIL;
    IPin* pOut = OutputPin(m_pSource);
    if (pOut == NULL)
        return E_FAIL;
    const HRESULT hr = m_pGraph->ConnectDirect(pOut, m_pSink->InputPin(), NULL);
    pOut->Release();
    return hr;
}

HRESULT CaptureGraph::Run()
{
    IMediaControl* pControl = NULL;
    HRESULT hr = m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl));
    if (FAILED(hr))
        return hr;
    hr = pControl->Run();
    OAFilterState state;
    pControl->GetState(2000, &state);
    pControl->Release();
    return hr;
}

HRESULT CaptureGraph::Stop()
{
    IMediaControl* pControl = NULL;
    HRESULT hr = m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl));
    if (FAILED(hr))
        return hr;
    hr = pControl->Stop();
    pControl->Release();
    return hr;
}

// --- MessageBoxWatcher ------------------------------------------------------------------------

MessageBoxWatcher::MessageBoxWatcher() : m_hStop(CreateEvent(NULL, TRUE, FALSE, NULL)), m_hThread(NULL)
{
    SetEnvironmentVariableA("KOVA_UNATTENDED", NULL);
    m_hThread = CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    SetEvent(m_hStop);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    CloseHandle(m_hStop);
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

struct BoxSearch
{
    HWND found;
};

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    char cls[32] = {};
    GetClassNameA(hWnd, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hWnd))
    {
        reinterpret_cast<BoxSearch*>(lParam)->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void MessageBoxWatcher::Watch()
{
    while (WaitForSingleObject(m_hStop, 20) == WAIT_TIMEOUT)
    {
        BoxSearch search = {NULL};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.found == NULL)
            continue;
        char caption[128] = {}, text[512] = {};
        GetWindowTextA(search.found, caption, sizeof caption);
        GetDlgItemTextA(search.found, 0xFFFF, text, sizeof text);
        {
            CAutoLock lock(&m_lock);
            m_seen.push_back(std::string(caption) + "|" + text);
        }
        PostMessageA(search.found, WM_COMMAND, IDOK, 0);
        Sleep(200);
    }
}

// --- RecordingCallback ------------------------------------------------------------------------

RecordingCallback::RecordingCallback() : m_cRef(1), m_onWindow(NULL), m_onWindowContext(NULL)
{
}

RecordingCallback::~RecordingCallback() = default;

STDMETHODIMP RecordingCallback::QueryInterface(REFIID riid, void** ppv)
{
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

bool RecordingCallback::WaitForNotification(NotifyCallbackConstants code, DWORD ms)
{
    const DWORD start = GetTickCount();
    do
    {
        {
            CAutoLock lock(&m_lock);
            for (NotifyCallbackConstants c : m_notifications)
                if (c == code)
                    return true;
        }
        PumpMessages(10);
    } while (GetTickCount() - start < ms);
    return false;
}
