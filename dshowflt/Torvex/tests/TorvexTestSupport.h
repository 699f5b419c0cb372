// What the capture filter tests share: the filter made from the real module, the stored
// settings reset, a painted test window, a graph with the test sink, and a watcher for
// message boxes.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include <string>
#include <vector>

#include "CVideoSink.h"
#include "ComApartment.h"
#include "ComPtr.h"
#include "TorvexE.h"

// The module under test, loaded from the build tree.
HMODULE TorvexModule();
// A new capture filter from the module's class factory.
HRESULT CreateTorvex(IBaseFilter** ppFilter);
// Deletes the filter's registry key, so the next filter starts from the defaults.
void ResetStoredSettings();
const char* StoredSettingsKey();
// The filter's output pin.
IPin* OutputPin(IBaseFilter* pFilter);

// Synthesized input, as a user's: the mouse to a screen point, the left button, a key press.
void MouseTo(int x, int y);
void LeftButton(bool down);
void PressKey(WORD vk);

// Processes the thread's messages for a while.
void PumpMessages(DWORD ms);

// A top-most pop-up window painted with four solid quadrants (red, green, blue, white from the
// top-left clockwise... see QuadrantColour) inside an optional frame.
class PatternWindow
{
public:
    PatternWindow(int x, int y, int width, int height, DWORD style = WS_POPUP, DWORD exStyle = WS_EX_TOPMOST);
    ~PatternWindow();
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    // The colour at client coordinates (x, y).
    static COLORREF QuadrantColour(int x, int y, int width, int height);
    void Destroy();

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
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

// A platform filter graph with the capture filter connected to the test sink.
class CaptureGraph
{
public:
    explicit CaptureGraph(IBaseFilter* pSource);
    ~CaptureGraph();
    CaptureGraph(const CaptureGraph&) = delete;
    CaptureGraph& operator=(const CaptureGraph&) = delete;

    HRESULT Connect();
    HRESULT Run();
    HRESULT Stop();
    CVideoSink* Sink() const { return m_pSink; }
    IGraphBuilder* Graph() const { return m_pGraph; }
    Frame LastFrame() const { return Frame(m_pSink->ConnectedHeader(), m_pSink->LastFrame()); }

private:
    IGraphBuilder* m_pGraph;
    IBaseFilter* m_pSource;
    CVideoSink* m_pSink;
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
    HANDLE m_hStop;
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
    // Waits until a notification with this code has arrived.
    bool WaitForNotification(NotifyCallbackConstants code, DWORD ms);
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
