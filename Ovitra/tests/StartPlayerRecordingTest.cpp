// StartPlayer on recordings made by the toolkit's real capture control: the library creates the
// toolkit's older play control, the recording plays at once, and when the user maximises and
// closes the player the block comes back maximised with the caller's window rectangle kept; a
// missing codec is reported only when nothing of the recording could be rendered; pictures stored
// top-down (written by the toolkit's AVI mux) show whole and in their shape while they play.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "MessageWatch.h"
#include "OvitraLibrary.h"
#include "PatternClip.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "FileInfoClip.h"
#include "RecordedClip.h"
#include "RefPtr.h"
#include "StandInClassFactory.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

// Stands between the library and the toolkit's factory of one play control class: every
// control is the toolkit's own, counted and kept for the test to ask.
class ControlWitness : public StandInClassFactory
{
public:
    // The control is kept through the interface its class answers.
    ControlWitness(const CLSID& clsid, const IID& iid) : m_iid(iid)
    {
        if (SUCCEEDED(::CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                         reinterpret_cast<void**>(m_toolkit.Receive()))))
            StandIn(clsid);
    }

    int Created() const { return m_created; }
    IVexoraPlayControl* Last() const { return m_last.Get(); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        const HRESULT hr = m_toolkit->CreateInstance(outer, riid, ppv);
        if (SUCCEEDED(hr))
        {
            ++m_created;
            m_last.Reset();
            static_cast<IUnknown*>(*ppv)->QueryInterface(m_iid, reinterpret_cast<void**>(m_last.Receive()));
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override { return m_toolkit->LockServer(lock); }

private:
    const IID m_iid;
    RefPtr<IClassFactory> m_toolkit;
    int m_created = 0;
    RefPtr<IVexoraPlayControl> m_last;
};

// A message-only window of the test's thread: what it is sent runs on that thread, inside the
// player's modal loop, so the control is asked from its own apartment.
class ThreadProbe
{
public:
    explicit ThreadProbe(std::function<void()> work) : m_work(std::move(work))
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OvitraTestProbe";
        ::RegisterClassA(&windowClass);
        m_window = ::CreateWindowA("OvitraTestProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance,
                                   nullptr);
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ThreadProbe() { ::DestroyWindow(m_window); }
    ThreadProbe(const ThreadProbe&) = delete;
    ThreadProbe& operator=(const ThreadProbe&) = delete;

    // From any thread: runs the work on the probe's thread and returns when it is done.
    void Run() const { ::SendMessageA(m_window, WM_APP, 0, 0); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_APP)
        {
            reinterpret_cast<ThreadProbe*>(::GetWindowLongPtrA(window, GWLP_USERDATA))->m_work();
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    std::function<void()> m_work;
    HWND m_window = nullptr;
};

// The play states the control reports to the player, in order, as the player's loop takes the
// notices off the test thread's queue.
class StateNotices
{
public:
    StateNotices()
        : m_message(::RegisterWindowMessageA("MM_RWM_MMPLAYERDLG_PLAYERNOTIFICATION")),
          m_watch(MessageWatch::Taken, [this](const MSG& taken) {
              if (taken.message == m_message && taken.wParam == 0)
                  m_states.push_back(static_cast<long>(taken.lParam));
          })
    {
    }

    // The states reported before the first "playing" (3), and whether it came.
    std::vector<long> BeforePlaying(bool* played) const
    {
        std::vector<long> before;
        for (long state : m_states)
        {
            if (state == 3)
            {
                *played = true;
                return before;
            }
            before.push_back(state);
        }
        *played = false;
        return before;
    }

private:
    UINT m_message;
    std::vector<long> m_states;
    MessageWatch m_watch;
};

TEST(StartPlayerRecordingTest, TheOlderControlPlaysTheRecordingAndTheUsersMaximisingComesBack)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"ovitra-clip.avi");
    ASSERT_TRUE(RecordClip(clip.Path()));
    const std::string path = Narrow(clip.Path());
    const std::string name = path.substr(path.rfind('\\') + 1);

    ControlWitness older(CLSID_VexoraPlayLegacy, IID_IVexoraPlayControlLegacy);
    ControlWitness current(CLSID_VexoraPlay, IID_IVexoraPlayControl);
    ASSERT_TRUE(older.Registered());
    ASSERT_TRUE(current.Registered());

    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    PLAYERPARAMS params = MarkedParams(PPF_FILENAME | PPF_POSITION | PPF_SIZE);
    params.pszFileName = path.c_str();
    params.x = 30;
    params.y = 20;
    params.cx = 700;
    params.cy = 600;

    long stateAtFirstSight = -1;
    ThreadProbe readState([&] {
        if (older.Last())
            older.Last()->get_State(&stateAtFirstSight);
    });
    bool playing = false;
    bool maximised = false;
    std::string caption;
    StateNotices notices;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        // Run inside the dialog's initialisation, right after the open: already playing when
        // the control is asked on its own thread as soon as the dialog is seen.
        readState.Run();
        playing = WaitUntil([&] { return PaneText(window.Handle(), 0) == "Playing"; }, 20000);
        caption = window.Caption();
        ::SendMessageA(window.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        maximised = ::IsZoomed(window.Handle()) != FALSE;
        window.Close();
    });
    driver.Start();
    const int result = library.StartPlayer()(nullptr, &params);
    EXPECT_EQ("", driver.Finish());

    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(1, older.Created());
    EXPECT_EQ(0, current.Created());
    EXPECT_EQ(3, stateAtFirstSight);
    // Run straight from the open: never paused on the way to playing.
    bool played = false;
    const std::vector<long> before = notices.BeforePlaying(&played);
    EXPECT_TRUE(played);
    EXPECT_EQ(0, std::count(before.begin(), before.end(), 2)) << ::testing::PrintToString(before);
    EXPECT_TRUE(playing);
    EXPECT_EQ("Playing - " + name, caption);
    EXPECT_TRUE(maximised);

    EXPECT_EQ(0xFFFFu, params.dwFlags);
    EXPECT_EQ(TRUE, params.bMaximized);
    EXPECT_EQ(FALSE, params.bMinimized);
    EXPECT_EQ(30, params.x);
    EXPECT_EQ(20, params.y);
    EXPECT_EQ(700, params.cx);
    EXPECT_EQ(600, params.cy);
}

// The library reports a missing codec only when nothing of the medium could be rendered: a
// recording whose video no decoder takes ends with the codec's box and 101, while one whose
// sound still plays opens without a box.
TEST(StartPlayerRecordingTest, MissingCodecsAreReportedOnlyWhenNothingCouldBeRendered)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"ovitra-video.avi");
    TempPath soundClip(L"ovitra-sound.avi");
    TempPath unknown(L"ovitra-zzzz.avi");
    TempPath unknownWithSound(L"ovitra-zzzz-sound.avi");
    SoundClipFacts facts;
    ASSERT_TRUE(RecordClip(clip.Path()));
    ASSERT_TRUE(RecordClipWithSound(soundClip.Path(), facts));
    ASSERT_TRUE(CopyWithUnknownCodec(clip.Path(), unknown.Path()));
    ASSERT_TRUE(CopyWithUnknownCodec(soundClip.Path(), unknownWithSound.Path()));
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    AttendedRun attended;

    const std::string videoOnly = Narrow(unknown.Path());
    PLAYERPARAMS params = MarkedParams(PPF_FILENAME);
    params.pszFileName = videoOnly.c_str();
    std::string box;
    {
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            box = BoxText(window.Handle());
            window.Click(IDOK);
        });
        driver.Start();
        EXPECT_EQ(101, library.StartPlayer()(nullptr, &params));
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_EQ("Could not play video, required codec is not installed\nFOURCC: ZZZZ.", box);

    const std::string withSound = Narrow(unknownWithSound.Path());
    const std::string playerCaption = "Playing - " + withSound.substr(withSound.rfind('\\') + 1);
    params = MarkedParams(PPF_FILENAME);
    params.pszFileName = withSound.c_str();
    std::string firstCaption;
    {
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            firstCaption = window.Caption();
            if (firstCaption == playerCaption)
            {
                window.Close();
                return;
            }
            // A box came first: once it is answered the player still has to be closed.
            window.Click(IDOK);
            HWND player = nullptr;
            WaitUntil([&] { return (player = ::FindWindowA("#32770", playerCaption.c_str())) != nullptr; }, 20000);
            if (player)
                ::PostMessageA(player, WM_CLOSE, 0, 0);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_EQ(playerCaption, firstCaption);
}

// The library's build lays out a picture stored top-down as the player does: the window grows
// both ways to hold 640x480, and the picture shows whole, in its shape, while it plays.
TEST(StartPlayerRecordingTest, TopDownPicturesShowWholeInTheirShape)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());
    const SIZE sizes[] = {{320, 240}, {640, 480}};
    for (const SIZE& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        TempPath clip(L"ovitra-top-down.avi");
        ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Rgb24TopDown, size, 3, 2.0));
        const std::string path = Narrow(clip.Path());
        PLAYERPARAMS params = MarkedParams(PPF_FILENAME);
        params.pszFileName = path.c_str();
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            EXPECT_TRUE(WaitUntil([&] { return PaneText(window.Handle(), 0) == "Playing"; }, 20000));
            const HWND area = window.Item(IDC_MMPLAYER_VIDEO_AREA);
            RECT client;
            ::GetClientRect(area, &client);
            EXPECT_GE(client.right, size.cx);
            EXPECT_GE(client.bottom, size.cy);
            // The area holds the picture at its size: it shows centred at that size.
            const LONG left = (client.right - size.cx) / 2;
            const LONG top = (client.bottom - size.cy) / 2;
            const RECT picture = {left, top, left + size.cx, top + size.cy};
            std::string mismatch;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    mismatch = PatternMismatch(ClientPixels(area, true), client.right, picture);
                    return mismatch.empty();
                },
                20000))
                << mismatch;
            EXPECT_EQ("Playing", PaneText(window.Handle(), 0));
            window.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, library.StartPlayer()(nullptr, &params));
        EXPECT_EQ("", driver.Finish());
    }
}

} // namespace
