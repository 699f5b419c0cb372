// The media the play control tests play, made once per test program: a recording by the real
// capture control (KSCR of the known animation with IMA ADPCM sound of a tone, its RIFF chunks
// split small so it spans several), its picture alone in an ASF file, files written by the toolkit's own mux with a video FOURCC
// no decoder knows ("ZZZZ") and with the recording's KSCR picture beside a sound stream of an
// unknown format tag, and a WAV file of that unknown tag. Also the play control's test window,
// the helpers that create the control and wait for its notifications, the fixture of a control
// opened with its notices and the paused seeks that show the animation's steps.
#pragma once

#include <gtest/gtest.h>
#include <dshow.h>

#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "ComPtr.h"
#include "VexoraCapture.h"
#include "VexoraValues.h"
#include "WaitUntil.h"

// The unknown sound format tag of the fixtures.
const WORD kUnknownSoundTag = 0x3039;

struct PlayMedia
{
    std::wstring recording;
    // The recording's video stream: its frames and the time of one; the recording's length in
    // seconds (its longer stream's).
    long frames = 0;
    double frameSeconds = 0.0;
    // The animation step the recording shows at each frame time (a dropped frame shows the one
    // before it), read from its decoded pictures.
    std::vector<int> frameSteps;
    // Where the recording's last picture ends: frames dropped at its end (empty chunks) come after.
    double pictureSeconds = 0.0;
    double seconds = 0.0;
    size_t riffChunks = 0;
    // The recording's picture alone, written by the toolkit's ASF mux.
    std::wstring recordingAsf;
    std::wstring unknownVideo;
    std::wstring unknownSound;
    std::wstring unknownWav;
};

// Makes the media on first use (the capture control records the screen and the sound server).
const PlayMedia& Media();

// A play control of the class (the play control's or the older one's), created in-process.
ComPtr<IVexoraPlayControl> CreatePlayControl(const CLSID& clsid = CLSID_VexoraPlay);
// Sets the source; the result of the open.
HRESULT OpenSource(IVexoraPlayControl* pControl, const std::wstring& source);
long PlayState(IVexoraPlayControl* pControl);
double PlayPosition(IVexoraPlayControl* pControl);
// The notifications with the code, in arrival order.
std::vector<LPARAM> ValuesOf(const NotificationSink& sink, WPARAM code);

// A visible top-level window on the session's screen for the picture, painted black.
class VideoHost
{
public:
    VideoHost(int left, int top, int width, int height);
    ~VideoHost();
    VideoHost(const VideoHost&) = delete;
    VideoHost& operator=(const VideoHost&) = delete;

    HWND Window() const { return m_window; }
    long Handle() const { return static_cast<long>(reinterpret_cast<LONG_PTR>(m_window)); }

private:
    HWND m_window;
};

// How long a test waits at most for what playing makes.
const DWORD kPlayWaitMs = 20000;

// A fixture's play control that posts its notices to the fixture's sink and draws into its host,
// opened on a source before each test and stopped after it.
template <class TestBase>
class NotifyingPlayTest : public TestBase
{
protected:
    // Made before the test's notification sink: making the media records with a sink of its own.
    static void SetUpTestSuite() { Media(); }

    // Makes the control of the class and opens the source; waits for the open's own notice and
    // clears it, so that a test sees only the notices of what it does.
    void Open(const CLSID& clsid, const std::wstring& source)
    {
        control = CreatePlayControl(clsid);
        ASSERT_TRUE(control);
        ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(
            static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));
        ASSERT_HRESULT_SUCCEEDED(control->put_VideoWindow(host.Handle()));
        ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), source));
        ASSERT_TRUE(sink.WaitFor(0, kPlayWaitMs));
        sink.Clear();
    }

    // Runs from where the control stands and waits until it has stopped by itself at the end.
    bool PlayToTheEnd()
    {
        sink.Clear();
        if (FAILED(control->Run()))
        {
            return false;
        }
        return WaitUntil([&] { return PlayState(control.Get()) == VexoraPlayStopped; },
                         static_cast<DWORD>(Media().seconds * 1000) + kPlayWaitMs, true);
    }

    // Waits for the stopped state's notice: the notices are posted, and it comes after the last
    // position's.
    bool StoppedNoticeCame()
    {
        return WaitUntil(
            [&] {
                const std::vector<LPARAM> states = ValuesOf(sink, 0);
                return !states.empty() && states.back() == VexoraPlayStopped;
            },
            kPlayWaitMs, true);
    }

    void TearDown() override
    {
        if (control)
        {
            control->Stop();
            control->SetNotificationTarget(0, 0);
        }
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    NotificationSink sink;
    VideoHost host{300, 40, 320, 240};
    ComPtr<IVexoraPlayControl> control;
};

// The animation steps a paused control's window shows: where it stands, after a seek to 1.5 s and
// after a seek back to 0.5 s; -1 for each not shown (the failure recorded). Each seek waits for a
// picture other than the one before it; with `held`, the picture must then stay while the
// control is paused.
struct PausedSeekSteps
{
    int first = -1;
    int later = -1;
    int back = -1;
};
PausedSeekSteps SeekPaused(IVexoraPlayControl* pControl, const VideoHost& host, bool held);
// The animation step the recording's frame at that time shows, or -1 past its end.
int RecordedStepAt(double seconds);
