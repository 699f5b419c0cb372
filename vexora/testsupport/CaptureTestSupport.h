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
#include "TestSample.h"
#include "TorvexE.h"
#include "VexoraCapture.h"
#include "WaitUntil.h"

extern const wchar_t kTorvexMoniker[];
extern const wchar_t kImaAdpcmMoniker[];
// The screen codec's encoder filter (KSCR) as the capture control lists it.
extern const wchar_t kKscrEncoderMoniker[];
// How long a test waits at most for what a capture makes (frames, sound, reports): far beyond
// what a loaded machine takes, since a test waits on what it measures and stops waiting then.
const DWORD kCaptureWaitMs = 20000;

// Registers the Vexora module, the screen capture filter and the codec filters (the encoders and
// the decoders) into the test prefix once per process; they are unregistered when every test has
// run.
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
    // Whether a notification with the code has arrived.
    bool HasReceived(WPARAM code) const;
    // Pumps messages until a notification with the code has arrived; false on time-out.
    bool WaitFor(WPARAM code, DWORD timeoutMs);

    static void Record(HWND window, WPARAM code, LPARAM value);

private:
    HWND m_window;
    UINT m_message;
    std::vector<Notification> m_received;
};

// The control's counters (-1 when it cannot tell): what a test waits on while a capture runs.
// The recorded time is the timed stream's, the video's when there is one, else the sound's: the
// sound server takes from a fraction of a second to a few seconds to start a capture stream, so
// a sound recording waits for its sound, never for a time.
double RecordedTime(IVexoraCapture* pControl);
long CapturedFrames(IVexoraCapture* pControl);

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
    // The step the screen shows at the centre of a window (this one, or one showing a picture
    // of it), or -1.
    static int StepShownBy(HWND window);

private:
    static DWORD WINAPI PaintThread(LPVOID pParam);

    HWND m_window;
    RECT m_rect;
    HANDLE m_quit;
    HANDLE m_thread;
};

// The animation step at the centre of each decoded picture (24-bit, bottom-up rows); -1 where
// the picture shows no animation colour.
std::vector<int> PictureSteps(const std::vector<TestSample>& pictures, long width, long height);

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

// The null sink's monitor as the sound device, and the sound codec of that name (its moniker
// name, or a part of its friendly name; none, for PCM, when the name is empty).
void SelectSound(IVexoraCapture* pControl, const std::wstring& soundCodec);

// Prepares and starts a capture into `path`.
void StartCapture(IVexoraCapture* pControl, NotificationSink& sink, const std::wstring& path, long mode);
// Stops and waits for the completion notification.
void StopCapture(IVexoraCapture* pControl, NotificationSink& sink);
// Checks a capture that a full disk has ended: no completion among the sink's notifications, the
// error notification's value the disk-full error, and the control stopped.
void ExpectEndedByFullDisk(IVexoraCapture* pControl, const NotificationSink& sink);

std::wstring ToBstrText(BSTR text);

// A toolkit object of the class through the registered module; a failure is the calling case's.
template <class T>
ComPtr<T> CreateToolkitObject(REFCLSID clsid, REFIID iid)
{
    ComPtr<T> object;
    EXPECT_HRESULT_SUCCEEDED(
        CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(object.Receive())));
    return object;
}
// The toolkit's media type object with the major type and subtype texts; null when the toolkit
// cannot make one.
ComPtr<IVexoraMediaType> TypeOf(const wchar_t* major, const wchar_t* subtype);

// A toolkit sample as the convert control's callers copy one: the bytes of its actual length
// (none when the length does not fit its data), its times when it has them, and its flags.
struct CopiedSample
{
    std::vector<BYTE> data;
    bool hasTime = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool sync = false;
    bool discontinuity = false;
};
bool operator==(const CopiedSample& a, const CopiedSample& b);
CopiedSample CopyOfSample(IVexoraSample* pSample);

// A file for the tests that play, read or convert one: the animation window recorded by the
// real capture control with the screen codec, with sound from the session's null sink when a
// sound codec is named (its moniker name, or a part of its friendly name).
struct AnimationRecording
{
    RECT region;
    std::wstring soundCodec;
    // The recorded time to wait for. The sound server's monitor starts 0.2-2 s late, later on a
    // busy machine: a recording whose sound is read back needs 3 s.
    double seconds;
    long minFrames;
};
// Records into `path` and gives back the control's captured frame count (-1 after a failure,
// which the test reports).
long RecordAnimation(const AnimationRecording& recording, const std::wstring& path);
// Records a narration into the WAV file `path` with the capture control: sound only from the
// null sink's monitor through the named sound codec (PCM when the name is empty), until the
// recorded time reaches `seconds`.
void RecordNarration(const std::wstring& soundCodec, double seconds, const std::wstring& path);

// Runs a program of the host system (a Unix command line, e.g. the sound server's tools) and
// collects what it writes to its standard output; false when it cannot be started.
bool RunHostCommand(const std::wstring& commandLine, DWORD timeoutMs, std::string& output);
// The sound server's playback streams ("sink inputs") by number.
std::vector<int> SoundServerStreams();
