// The media the play control tests play, made once per test program: a recording by the real
// capture control (KSCR of the known animation with IMA ADPCM sound of a tone, its RIFF chunks
// split small so it spans several), its picture alone in an ASF file, files written by the toolkit's own mux with a video FOURCC
// no decoder knows ("ZZZZ") and with the recording's KSCR picture beside a sound stream of an
// unknown format tag, and a WAV file of that unknown tag. Also the play control's test window
// and the helpers that create the control and wait for its notifications.
#pragma once

#include <gtest/gtest.h>
#include <dshow.h>

#include <string>

#include "CaptureTestSupport.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

// The unknown sound format tag of the fixtures.
const WORD kUnknownSoundTag = 0x3039;

struct PlayMedia
{
    std::wstring recording;
    // The recording's video stream: its frames and the time of one; the recording's length in
    // seconds (its longer stream's).
    long frames = 0;
    double frameSeconds = 0.0;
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
