// What the capture control tests share: the registered modules, the notification window, a
// window showing a known animation on the session's screen, and the control set up to record a
// region of the screen through the screen capture filter. Each test holds a single-threaded COM
// apartment (ComApartment with COINIT_APARTMENTTHREADED): the control shows windows and pages.
#pragma once

#include <gtest/gtest.h>
#include <dshow.h>

#include <string>
#include <vector>

#include "ComApartment.h"
#include "ComPtr.h"
#include "TempPath.h"
#include "TorvexE.h"
#include "VexoraCapture.h"

extern const wchar_t kTorvexMoniker[];
extern const wchar_t kImaAdpcmMoniker[];

// Registers the Vexora module, the screen capture filter and the codec filters into the test
// prefix once per process; they are unregistered when every test has run.
void RegisterModules();

struct Notification
{
    WPARAM code;
    LPARAM value;
};

// A message-only window receiving the control's notifications.
class NotificationSink
{
public:
    NotificationSink();
    ~NotificationSink();
    NotificationSink(const NotificationSink&) = delete;
    NotificationSink& operator=(const NotificationSink&) = delete;

    HWND Window() const { return m_window; }
    UINT Message() const { return m_message; }
    const std::vector<Notification>& Received() const { return m_received; }
    void Clear() { m_received.clear(); }
    // Pumps messages until a notification with the code arrives; false on time-out.
    bool WaitFor(WPARAM code, DWORD timeoutMs);

    static void Record(HWND window, WPARAM code, LPARAM value);

private:
    HWND m_window;
    UINT m_message;
    std::vector<Notification> m_received;
};

// Pumps this thread's messages for a while.
void PumpFor(DWORD ms);
// Pumps messages until the control has recorded more than `seconds`, or timeoutMs passed: the
// sound server takes from a fraction of a second to a few seconds to start a capture stream, so
// a sound recording waits for its sound rather than for a fixed time. The recorded time then.
double PumpUntilRecorded(IVexoraCapture* pControl, double seconds, DWORD timeoutMs);

// A window on the screen whose colour steps through a known sequence every 100 ms, painted by
// a thread of its own. The step of a colour is read back from a captured pixel.
class AnimationWindow
{
public:
    AnimationWindow(int left, int top, int width, int height);
    ~AnimationWindow();
    AnimationWindow(const AnimationWindow&) = delete;
    AnimationWindow& operator=(const AnimationWindow&) = delete;

    RECT Rect() const { return m_rect; }
    HWND Window() const { return m_window; }
    static COLORREF ColourOfStep(int step);
    // The step whose colour is nearest to the pixel (B, G, R), or -1 for no animation colour.
    static int StepOfPixel(const BYTE* bgr);

private:
    static DWORD WINAPI PaintThread(LPVOID pParam);

    HWND m_window;
    RECT m_rect;
    HANDLE m_quit;
    HANDLE m_thread;
};

// A capture control with the screen capture filter selected, set to capture `region`.
struct ScreenCapture
{
    ComPtr<IVexoraCapture> control;
    ComPtr<ITorvex> torvex;
};
void CreateScreenCapture(const RECT& region, ScreenCapture& capture);
void SetCaptureRegion(ITorvex* pTorvex, const RECT& region);

// Selects the entry of a list with that name (or none with an empty name).
HRESULT SelectByName(IVexoraDeviceList* pList, const std::wstring& name);
std::vector<std::wstring> EntryNames(IVexoraDeviceList* pList, std::vector<std::wstring>* pFriendlyNames = NULL);
// The name of the first entry whose friendly name contains the text, or "".
std::wstring NameWithFriendlyText(IVexoraDeviceList* pList, const std::wstring& text);

// Prepares and starts a capture into `path`; then runs for `ms` with messages pumped.
void StartCapture(IVexoraCapture* pControl, NotificationSink& sink, const std::wstring& path, long mode);
// Stops and waits for the completion notification.
void StopCapture(IVexoraCapture* pControl, NotificationSink& sink);

std::wstring ToBstrText(BSTR text);

// Runs a program of the host system (a Unix command line, e.g. the sound server's tools) and
// collects what it writes to its standard output; false when it cannot be started.
bool RunHostCommand(const std::wstring& commandLine, DWORD timeoutMs, std::string& output);
// The sound server's playback streams ("sink inputs") by number.
std::vector<int> SoundServerStreams();
