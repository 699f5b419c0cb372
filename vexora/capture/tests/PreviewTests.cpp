// The preview: the selected screen region shown live in the caller's window, and the sound
// device played on the chosen audio renderer.
#include "CaptureTestSupport.h"
#include "TestAviParser.h"
#include "ToneTools.h"
#include "VexoraValues.h"

#include <algorithm>
#include <cstring>

namespace {

const RECT kRegion = {40, 40, 200, 160};

// A plain top-level window beside the captured region that hosts the preview.
class PreviewHost
{
public:
    PreviewHost(int left, int top, int width, int height)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"VexoraCaptureTestPreviewHost";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                   left, top, width, height, NULL, NULL, wc.hInstance, NULL);
    }
    ~PreviewHost() { DestroyWindow(m_window); }
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;

    HWND Window() const { return m_window; }

    // The animation step shown at the centre of the host window on the screen, or -1.
    int StepShown() const { return AnimationWindow::StepShownBy(m_window); }

private:
    HWND m_window;
};

long StateOf(IVexoraCapture* pControl)
{
    long state = -1;
    EXPECT_HRESULT_SUCCEEDED(pControl->get_State(&state));
    return state;
}

bool ShowsVideo(const PreviewHost& host)
{
    return FindWindowExW(host.Window(), NULL, NULL, NULL) != NULL;
}

// Whether the host shows a captured picture of the animation and then a later one, five steps
// (half a second of the animation) on: a live preview.
bool ShowsTheAnimationMoving(const PreviewHost& host)
{
    int first = -1;
    if (!WaitUntil(
            [&] {
                first = host.StepShown();
                return first >= 0;
            },
            kCaptureWaitMs, true))
    {
        ADD_FAILURE() << "no captured frame in the preview window";
        return false;
    }
    return WaitUntil([&] { return host.StepShown() - first >= 5; }, kCaptureWaitMs, true);
}

// A control recording the screen region, with the null sink's monitor as its sound device and
// the null sink's renderer chosen for the preview's sound, while a tone plays into the sink.
class SoundPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tone.Playing());
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
        ComPtr<IVexoraDeviceList> devices;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_AudioDevices(devices.Receive()));
        ASSERT_HRESULT_SUCCEEDED(SelectByName(devices.Get(), NameWithFriendlyText(devices.Get(), L"Monitor of Null")));
        ComPtr<IVexoraDeviceList> renderers;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_AudioRenderers(renderers.Receive()));
        const std::wstring renderer = NameWithFriendlyText(renderers.Get(), L"Null");
        ASSERT_FALSE(renderer.empty()) << "no renderer for the null sink";
        ASSERT_HRESULT_SUCCEEDED(SelectByName(renderers.Get(), renderer));
        ASSERT_HRESULT_SUCCEEDED(capture.control->SetNotificationTarget(
            static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));
        ASSERT_HRESULT_SUCCEEDED(
            capture.control->put_PreviewWindow(static_cast<long>(reinterpret_cast<LONG_PTR>(host.Window()))));
        // The tone's own stream and whatever else played before the preview.
        before = SoundServerStreams();
    }

    // The playback streams that were not there before the preview.
    std::vector<int> PreviewStreams() const
    {
        std::vector<int> added;
        for (int stream : SoundServerStreams())
        {
            if (std::find(before.begin(), before.end(), stream) == before.end())
            {
                added.push_back(stream);
            }
        }
        return added;
    }

    // Waits until the sound server plays the preview's sound, or no longer does.
    bool WaitForSound(bool playing)
    {
        return WaitUntil([&] { return PreviewStreams().empty() != playing; }, kCaptureWaitMs, true);
    }

    // Whether a playback stream plays the tone: the sound server may take a few seconds to
    // start the device's capture, so the stream is listened to a second and a half at a time.
    static bool PlaysTone(int stream)
    {
        const std::wstring command = L"/usr/bin/timeout 1.5 /usr/bin/parec --raw --format=s16le --channels=1 "
                                     L"--rate=22050 --monitor-stream=" +
                                     std::to_wstring(stream);
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            std::string raw;
            EXPECT_TRUE(RunHostCommand(command, 5000, raw));
            std::vector<int16_t> samples(raw.size() / 2);
            memcpy(samples.data(), raw.data(), samples.size() * 2);
            if (Peak(samples) > 2000.0)
            {
                return true;
            }
        }
        return false;
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top};
    PreviewHost host{300, 40, 320, 240};
    TonePlayer tone{MakeTone(440.0, 8000, 22050, 22050 * 30), 22050};
    ScreenCapture capture;
    NotificationSink sink;
    std::vector<int> before;
};

} // namespace

TEST(Preview, ShowsTheCapturedRegionLiveInTheCallersWindow)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    PreviewHost host(300, 40, 320, 240);
    ScreenCapture capture;
    CreateScreenCapture(kRegion, capture);
    ASSERT_TRUE(capture.control);
    NotificationSink sink;
    ASSERT_HRESULT_SUCCEEDED(capture.control->SetNotificationTarget(
        static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));

    ASSERT_HRESULT_SUCCEEDED(
        capture.control->put_PreviewWindow(static_cast<long>(reinterpret_cast<LONG_PTR>(host.Window()))));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
    EXPECT_EQ(state, 2);
    VARIANT_BOOL on = VARIANT_FALSE;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_PreviewOn(&on));
    EXPECT_EQ(on, VARIANT_TRUE);
    ASSERT_TRUE(sink.WaitFor(0, 2000));
    EXPECT_EQ(sink.Received().back().value, 2);

    // The renderer's window sits inside the host, and the frames it shows move on with the
    // animation.
    EXPECT_NE(FindWindowExW(host.Window(), NULL, NULL, NULL), nullptr);
    EXPECT_TRUE(ShowsTheAnimationMoving(host)) << "the preview stands still";

    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_FALSE));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(FindWindowExW(host.Window(), NULL, NULL, NULL), nullptr) << "the renderer's window is taken away";
}

TEST(Preview, StartsWhenADeviceIsChosenWhileItWasOnWithNothingToShow)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    PreviewHost host(300, 40, 320, 240);
    ScreenCapture capture;
    CreateScreenCapture(kRegion, capture);
    ASSERT_TRUE(capture.control);
    ComPtr<IVexoraDeviceList> devices;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoDevices(devices.Receive()));
    // The capture filter is one object per process: the test lets go of it with the control.
    capture.torvex.Reset();
    ASSERT_HRESULT_SUCCEEDED(devices->Select(-1));
    ASSERT_HRESULT_SUCCEEDED(
        capture.control->put_PreviewWindow(static_cast<long>(reinterpret_cast<LONG_PTR>(host.Window()))));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    EXPECT_NE(StateOf(capture.control.Get()), 2) << "nothing to show without a device";
    EXPECT_FALSE(ShowsVideo(host));

    ASSERT_HRESULT_SUCCEEDED(SelectByName(devices.Get(), kTorvexMoniker));
    EXPECT_EQ(StateOf(capture.control.Get()), 2);
    EXPECT_TRUE(ShowsVideo(host));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_FALSE));
}

TEST_F(SoundPreviewTest, DeviceSoundPlaysOnTheRendererAndTheMaskChoosesTheStreams)
{
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    EXPECT_EQ(StateOf(capture.control.Get()), 2);
    ASSERT_TRUE(WaitForSound(true)) << "the renderer plays nothing to the sound server";
    const std::vector<int> streams = PreviewStreams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(PlaysTone(streams[0])) << "the renderer does not play the device's sound";
    EXPECT_TRUE(ShowsVideo(host));

    // Mask 1 leaves the sound out, 2 the video, 0 previews both.
    const struct
    {
        long mask;
        bool sound;
        bool video;
    } cases[] = {{1, false, true}, {2, true, false}, {0, true, true}, {3, false, false}, {0, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewStreamsMask(c.mask));
        EXPECT_EQ(StateOf(capture.control.Get()), c.sound || c.video ? VexoraCapturePreviewing : VexoraCaptureStopped);
        EXPECT_TRUE(WaitForSound(c.sound));
        EXPECT_EQ(ShowsVideo(host), c.video);
    }

    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_FALSE));
    EXPECT_EQ(StateOf(capture.control.Get()), 1);
    EXPECT_TRUE(WaitForSound(false)) << "the renderer still plays after the preview ended";
    EXPECT_FALSE(ShowsVideo(host));
}

TEST_F(SoundPreviewTest, SoundAloneWithoutAVideoDeviceOnTheDefaultRenderer)
{
    ComPtr<IVexoraDeviceList> videoDevices;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoDevices(videoDevices.Receive()));
    ASSERT_HRESULT_SUCCEEDED(videoDevices->Select(-1));
    // No renderer chosen: the system's default sound output plays the preview.
    ComPtr<IVexoraDeviceList> renderers;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_AudioRenderers(renderers.Receive()));
    ASSERT_HRESULT_SUCCEEDED(renderers->Select(-1));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    EXPECT_EQ(StateOf(capture.control.Get()), 2);
    ASSERT_TRUE(WaitForSound(true));
    EXPECT_TRUE(PlaysTone(PreviewStreams().front()));
    EXPECT_FALSE(ShowsVideo(host));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_FALSE));
    EXPECT_TRUE(WaitForSound(false));
}

TEST_F(SoundPreviewTest, CaptureTakesTheSoundPreviewOverAndGivesItBack)
{
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    ASSERT_TRUE(WaitForSound(true));

    TempPath file(L"preview_capture.avi");
    StartCapture(capture.control.Get(), sink, file.Path(), 0);
    EXPECT_EQ(StateOf(capture.control.Get()), 4);
    EXPECT_TRUE(WaitForSound(false)) << "the sound preview goes on during the capture";
    // The capture keeps the video preview, live.
    EXPECT_TRUE(ShowsTheAnimationMoving(host)) << "the preview stands still during the capture";
    StopCapture(capture.control.Get(), sink);
    EXPECT_EQ(sink.Received().back().value, 1);

    EXPECT_EQ(StateOf(capture.control.Get()), 2);
    ASSERT_TRUE(WaitForSound(true)) << "the sound preview does not come back after the capture";
    EXPECT_TRUE(PlaysTone(PreviewStreams().front()));
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_EQ(avi.streams.size(), 2u) << "the capture records the sound the preview played";
}

TEST(PreviewTaps, EveryTapIsOfferedWhereThereIsSound)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(control.Receive())));
    // Stream choice 0 sound and video, 1 video alone, 2 sound alone; taps 0 input, 1 input and
    // effects, 2 output.
    for (long choice = 0; choice <= 2; ++choice)
    {
        for (long tap = 0; tap <= 2; ++tap)
        {
            VARIANT_BOOL available = VARIANT_FALSE;
            ASSERT_HRESULT_SUCCEEDED(control->IsTapAvailable(choice, tap, &available));
            EXPECT_EQ(available != VARIANT_FALSE, choice != 1) << choice << " " << tap;
        }
    }
    VARIANT_BOOL available = VARIANT_FALSE;
    EXPECT_EQ(control->IsTapAvailable(3, 0, &available), E_INVALIDARG);
    EXPECT_EQ(control->IsTapAvailable(0, 3, &available), E_INVALIDARG);

    for (long tap : {1L, 2L, 0L})
    {
        ASSERT_HRESULT_SUCCEEDED(control->put_AudioPreviewTap(tap));
        long stored = -1;
        ASSERT_HRESULT_SUCCEEDED(control->get_AudioPreviewTap(&stored));
        EXPECT_EQ(stored, tap);
    }
    EXPECT_EQ(control->put_AudioPreviewTap(3), E_INVALIDARG);
    EXPECT_EQ(control->put_AudioPreviewTap(-1), E_INVALIDARG);
    long tap = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_AudioPreviewTap(&tap));
    EXPECT_EQ(tap, 0);
}

// The tone is heard from every tap: as it comes in, as the recording takes it in, and through
// the chosen sound codec and its decoder (PCM, the ACM's IMA ADPCM, and the speech codec's own
// encoder and decoder filters). A tap chosen while the preview plays takes over at once.
TEST_F(SoundPreviewTest, TheToneIsHeardThroughEveryTapAndCodec)
{
    const struct
    {
        long tap;
        const wchar_t* codec;
    } cases[] = {{1, L""}, {2, L""}, {2, kImaAdpcmMoniker}, {2, L"Kova Speech Encoder"}, {1, kImaAdpcmMoniker},
                 {0, L""}};
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    ASSERT_TRUE(WaitForSound(true));
    std::vector<int> previous = PreviewStreams();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tap << " " << std::wstring(c.codec).c_str());
        SelectSound(capture.control.Get(), c.codec);
        ASSERT_HRESULT_SUCCEEDED(capture.control->put_AudioPreviewTap(c.tap));
        EXPECT_EQ(StateOf(capture.control.Get()), 2);
        // The preview was built again: a new playback stream replaces the one before.
        std::vector<int> streams;
        ASSERT_TRUE(WaitUntil(
            [&] {
                streams = PreviewStreams();
                return streams.size() == 1 && streams != previous;
            },
            kCaptureWaitMs, true))
            << "the preview does not play from the new tap";
        EXPECT_TRUE(PlaysTone(streams[0])) << "the tap does not carry the device's sound";
        previous = streams;
    }
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_FALSE));
    EXPECT_TRUE(WaitForSound(false));
}
