// What the capture filter tests share: the filter made from the real module, the stored
// settings reset, a painted test window, a graph with the shared recording sink, and a watcher
// for message boxes.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include <memory>
#include <string>
#include <vector>

#include "CTestRecordingSink.h"
#include "ComApartment.h"
#include "ComPtr.h"
#include "TorvexE.h"
#include "WaitUntil.h"

// The module under test, loaded from the build tree.
HMODULE TorvexModule();
// A new capture filter from the module's class factory.
HRESULT CreateTorvex(IBaseFilter** ppFilter);
// Deletes the filter's registry key, so the next filter starts from the defaults.
void ResetStoredSettings();
const char* StoredSettingsKey();
// The filter's output pin.
ComPtr<IPin> CapturePin(IBaseFilter* pFilter);

// Synthesized input, as a user's. Each waits until the system took it: the cursor is at the
// point, the button is down or up. A key press is taken at once; what it does is the caller's to
// wait for.
bool MouseTo(int x, int y);
bool LeftButton(bool down);
void PressKey(WORD vk);
// Waits until the thread of a shown window has dispatched the input queued so far (a tool that
// reads the cursor when it takes a click needs the click taken before the mouse moves on). A
// thread paints only when no input waits for it: a corner of the window made invalid now is
// painted, and so made valid, after that input.
bool WaitUntilInputTaken(HWND hWnd);

// A capture filter from the module for each test, with its settings interface. The stored
// settings are reset before the filter is made and after it went (it writes them as it goes).
class TorvexTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Releases the filter, which writes its settings to the registry.
    void ReleaseFilter();
    // A new filter in place of the one held.
    void Recreate();

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    ComPtr<IBaseFilter> m_filter;
    ComPtr<ITorvex> m_torvex;
};

// A top-most pop-up window painted with four solid quadrants (see QuadrantColour) inside an
// optional frame. It is made, and moved or sized by a test, only once the screen shows it.
class PatternWindow
{
public:
    PatternWindow(int x, int y, int width, int height, DWORD style = WS_POPUP, DWORD exStyle = WS_EX_TOPMOST);
    ~PatternWindow();
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    // The colour at client coordinates (x, y): red, green, blue and white quadrants from the
    // top-left, left to right and top to bottom.
    static COLORREF QuadrantColour(int x, int y, int width, int height);
    // Moves or sizes the window (SetWindowPos) and waits until the screen shows it so.
    bool SetPos(int x, int y, int width, int height, UINT flags);
    // Waits, dispatching the window's messages, until the screen shows the pattern over its
    // client area as it is now.
    bool WaitUntilShown();
    void Destroy();

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool ShownOnScreen() const;
    HWND m_hWnd;
};

// A frame of the sink: pixel access in top-down coordinates over the bottom-up rows.
class Frame
{
public:
    Frame(const BITMAPINFOHEADER& bih, std::vector<BYTE> data) : m_bih(bih), m_data(std::move(data)) {}
    LONG Width() const { return m_bih.biWidth; }
    LONG Height() const { return m_bih.biHeight; }
    bool Valid() const;
    COLORREF Pixel(int x, int y) const;

private:
    BITMAPINFOHEADER m_bih;
    std::vector<BYTE> m_data;
};

// A platform filter graph with the capture filter and a recording sink for video.
class CaptureGraph
{
public:
    explicit CaptureGraph(IBaseFilter* pSource);
    ~CaptureGraph();
    CaptureGraph(const CaptureGraph&) = delete;
    CaptureGraph& operator=(const CaptureGraph&) = delete;

    // Connects the capture pin straight to the sink.
    HRESULT Connect();
    // Breaks that connection.
    HRESULT Disconnect();
    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();
    CTestRecordingSink* Sink() const { return m_sink.Get(); }
    IGraphBuilder* Graph() const { return m_graph.Get(); }
    Frame LastFrame() const { return Frame(m_sink->ConnectedHeader(), m_sink->LastSample().data); }

private:
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IBaseFilter> m_source;
    ComPtr<CTestRecordingSink> m_sink;
};

// Lets the product show its failure boxes during a scope (the test environment suppresses
// them) and records every box that appears, closing it.
class MessageBoxWatcher
{
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // "caption|text" of each box seen so far.
    std::vector<std::string> Seen();

private:
    static DWORD WINAPI ThreadProc(LPVOID pv);
    void Watch();

    CCritSec m_lock;
    std::vector<std::string> m_seen;
    CAMEvent m_stop;
    HANDLE m_hThread;
};

// The client's callback object: records every call (from any thread).
class RecordingCallback : public ITorvexUserCallback
{
public:
    RecordingCallback();
    virtual ~RecordingCallback();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override { return InterlockedDecrement(&m_cRef); }
    STDMETHODIMP RegionDataProc(long lLeft, long lTop, long lRight, long lBottom, BYTE* pUserData) override;
    STDMETHODIMP WindowDataProc(long lWindow, WindowSelectStatusConstants status, BYTE* pUserData) override;
    STDMETHODIMP NotifyCallbackProc(NotifyCallbackConstants code, BYTE* pUserData) override;

    LONG References() const { return m_cRef; }
    std::vector<RECT> Regions();
    std::vector<std::pair<long, WindowSelectStatusConstants>> Windows();
    std::vector<NotifyCallbackConstants> Notifications();
    // How many notifications with this code arrived.
    int NotificationCount(NotifyCallbackConstants code);
    // Waits, dispatching the thread's messages, until a notification with this code arrived.
    bool WaitForNotification(NotifyCallbackConstants code, DWORD ms);
    // Whether the window was reported with this status.
    bool WasReported(long lWindow, WindowSelectStatusConstants status);
    // Called on each window report (for re-entrant calls from inside the callback).
    void OnWindow(void (*fn)(void*), void* context)
    {
        m_onWindow = fn;
        m_onWindowContext = context;
    }

private:
    volatile LONG m_cRef;
    CCritSec m_lock;
    std::vector<RECT> m_regions;
    std::vector<std::pair<long, WindowSelectStatusConstants>> m_windows;
    std::vector<NotifyCallbackConstants> m_notifications;
    void (*m_onWindow)(void*);
    void* m_onWindowContext;
};

// Sets a flag of ITorvex from a bool.
inline VARIANT_BOOL VB(bool b)
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}
