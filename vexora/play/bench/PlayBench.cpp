// Playback of a 1920 x 1080, 30 fps KSCR recording (10 s of the codec's busy desktop scene) in a
// window of the session's display, through the play control's graph with the registered decoder:
// the time from open to the first picture and of a seek while paused (both seen in the window's
// pixels), the frames drawn and dropped as the video renderer reports them (or, where it reports
// none, the picture changes seen in the window), the decoder's own time per frame in-process and
// the cost of one debugger trace line (the codec writes one per traced step). Figures, not
// checks: run by hand in a Wine session (tools/wine/wine-run ... vexora_play_bench.exe).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "AviTestPlans.h"
#include "CPlayGraph.h"
#include "CaptureTestSupport.h"
#include "GraphFilters.h"
#include "ScrBenchScenes.h"
#include "ScrCodec.h"
#include "ScrFormatTail.h"

namespace {

const int kWidth = 1920;
const int kHeight = 1080;
const int kFrames = 300;
// The scene is coded for a few frames only, a key frame and its deltas, repeated: a busy 1080p
// delta frame makes about 100,000 encoder trace lines, seconds each under Wine. The decoder
// still decodes every frame, each cycle from its key frame.
const int kCodedFrames = 5;
const REFERENCE_TIME kFrameTime = 333333;
// A seek lands on a frame of the cycle other than the first one.
const REFERENCE_TIME kSeekTarget = 51000000;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The busy scene's first frames coded as KSCR, one sample per frame.
std::vector<TestSample> CodeBusyCycle()
{
    CScrBenchScene scene(CScrBenchScene::Busy, kWidth, kHeight);
    CScrCodec codec;
    codec.ScrInitEncoder(kWidth, kHeight, 24);
    codec.ScrStartEncoding();
    std::vector<TestSample> coded(kCodedFrames);
    std::vector<uint8_t> output(scene.ImageSize());
    for (TestSample& sample : coded)
    {
        uint32_t length = 0;
        int key = 0;
        if (codec.ScrEncode(scene.Picture(), output.data(), &length, &key) != 1)
        {
            length = 0;
        }
        sample.data.assign(output.begin(), output.begin() + length);
        sample.sync = key != 0;
        scene.Advance();
    }
    return coded;
}

// The coded cycle repeated to the recording's length.
TestStreamPlan BusyScenePlan(const std::vector<TestSample>& cycle)
{
    std::vector<TestSample> samples;
    samples.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        samples.push_back(cycle[i % cycle.size()]);
    }
    CMediaType type;
    type.SetType(&MEDIATYPE_Video);
    GUID subtype = {kScrFourCC, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_VideoInfo);
    const ULONG size = sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(size));
    std::memset(info, 0, size);
    info->AvgTimePerFrame = kFrameTime;
    info->bmiHeader.biSize = kScrBitmapHeaderSize;
    info->bmiHeader.biWidth = kWidth;
    info->bmiHeader.biHeight = kHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biCompression = kScrFourCC;
    info->bmiHeader.biSizeImage = kWidth * kHeight * 3;
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(info + 1));
    type.SetTemporalCompression(TRUE);
    return PlanOfSamples(type, samples, kFrameTime);
}

// The decoder's time for one key frame and for one delta frame of the cycle, in-process.
void DecodeTimes(const std::vector<TestSample>& cycle, double& keyMs, double& deltaMs)
{
    CScrCodec codec;
    codec.ScrInitDecoder(kWidth, kHeight, 24);
    codec.ScrStartDecoding();
    std::vector<uint8_t> picture(kWidth * kHeight * 3);
    const int rounds = 4;
    double keys = 0;
    double deltas = 0;
    for (int round = 0; round < rounds; ++round)
    {
        for (const TestSample& sample : cycle)
        {
            const Clock::time_point start = Clock::now();
            codec.ScrDecode(reinterpret_cast<const SCR_FRAME*>(sample.data.data()), picture.data(),
                            static_cast<uint32_t>(sample.data.size()), sample.sync ? SCR_DECODE_KEYFRAME : 0);
            (sample.sync ? keys : deltas) += MillisecondsSince(start);
        }
    }
    keyMs = keys / rounds;
    deltaMs = deltas / (rounds * (kCodedFrames - 1));
}

// A grid of the window's pixels as the screen shows them.
std::vector<COLORREF> PictureOf(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 1; y < 8; ++y)
    {
        for (int x = 1; x < 8; ++x)
        {
            pixels.push_back(GetPixel(dc, client.right * x / 8, client.bottom * y / 8));
        }
    }
    ReleaseDC(window, dc);
    return pixels;
}

bool IsBlack(const std::vector<COLORREF>& pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [](COLORREF c) { return (c & 0xFFFFFF) == 0; });
}

// The video renderer's own figures: E_NOINTERFACE when no filter of the graph offers them, the
// failing call's result when they cannot be read.
HRESULT RendererFigures(IGraphBuilder* pGraph, int& drawn, int& dropped)
{
    drawn = 0;
    dropped = 0;
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(pGraph))
    {
        ComPtr<IQualProp> quality;
        if (SUCCEEDED(filter.As(IID_IQualProp, quality)))
        {
            const HRESULT hr = quality->get_FramesDrawn(&drawn);
            return SUCCEEDED(hr) ? quality->get_FramesDroppedInRenderer(&dropped) : hr;
        }
    }
    return E_NOINTERFACE;
}

} // namespace

TEST(PlayBench, FullHdKscrPlayback)
{
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    TempPath file(L"play-bench.avi");
    const Clock::time_point making = Clock::now();
    const std::vector<TestSample> cycle = CodeBusyCycle();
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({BusyScenePlan(cycle)}, file.Path()));
    const double makingMs = MillisecondsSince(making);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"VexoraPlayBench";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 960, 540, NULL, NULL,
                                  wc.hInstance, NULL);

    CPlayGraph graph;
    const Clock::time_point opening = Clock::now();
    ASSERT_HRESULT_SUCCEEDED(graph.Open(file.Path(), PlayEffects()));
    ASSERT_HRESULT_SUCCEEDED(graph.AttachWindow(window, true));
    ASSERT_HRESULT_SUCCEEDED(graph.Pause());
    const bool shown = WaitUntil([&] { return !IsBlack(PictureOf(window)); }, 60000, true);
    const double firstFrameMs = MillisecondsSince(opening);

    const std::vector<COLORREF> first = PictureOf(window);
    const Clock::time_point seeking = Clock::now();
    ASSERT_HRESULT_SUCCEEDED(graph.Seek(kSeekTarget, graph.Duration()));
    const bool sought = WaitUntil([&] { return PictureOf(window) != first; }, 60000, true);
    const double seekMs = MillisecondsSince(seeking);
    ASSERT_HRESULT_SUCCEEDED(graph.Seek(0, graph.Duration()));

    // Every frame of the scene differs from the one before it: each change seen is a frame
    // drawn (a lower bound where the renderer draws faster than the window is read).
    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    const Clock::time_point playing = Clock::now();
    int changes = 0;
    std::vector<COLORREF> last = PictureOf(window);
    while (MillisecondsSince(playing) < 10500)
    {
        PumpMessages();
        std::vector<COLORREF> now = PictureOf(window);
        if (now != last)
        {
            ++changes;
            last.swap(now);
        }
    }
    int drawn = 0;
    int dropped = 0;
    const HRESULT figures = RendererFigures(graph.Graph(), drawn, dropped);
    const double playedMs = MillisecondsSince(playing);
    graph.Teardown();
    DestroyWindow(window);

    double keyMs = 0;
    double deltaMs = 0;
    DecodeTimes(cycle, keyMs, deltaMs);

    // One trace line as the codec writes it, timed over many.
    const int kTraceLines = 20000;
    const Clock::time_point tracing = Clock::now();
    for (int i = 0; i < kTraceLines; ++i)
    {
        OutputDebugStringA("Instance = 0x12345678, Function = ScrDecode\n");
    }
    const double traceUs = MillisecondsSince(tracing) * 1000.0 / kTraceLines;

    std::printf("fixture (%d coded frames repeated to %d samples) made in %.0f ms\n", kCodedFrames, kFrames, makingMs);
    std::printf("KSCR 1920x1080 30 fps: open to first picture %.0f ms%s, seek while paused %.0f ms%s\n", firstFrameMs,
                shown ? "" : " (no picture)", seekMs, sought ? "" : " (no change)");
    std::printf("played %.1f s: picture changes seen %d; renderer figures 0x%08lX: drawn %d, dropped %d\n",
                playedMs / 1000.0, changes, static_cast<unsigned long>(figures), drawn, dropped);
    std::printf("decoder in-process: key frame %.1f ms, delta frame %.1f ms (budget at 30 fps 33.3 ms)\n", keyMs,
                deltaMs);
    std::printf("one debugger trace line: %.1f us\n", traceUs);
}
