// Playback of a 1920 x 1080, 30 fps KSCR recording (10 s of the codec's busy desktop scene) in a
// window of the session's display, through the play control's graph with the registered decoder:
// the video renderer's frames drawn and dropped, the time from open to the first frame, the time
// of a seek while paused, and the cost of one debugger trace line (the codec writes one per
// traced step). Figures, not checks: run by hand in a Wine session
// (tools/wine/wine-run ... vexora_play_bench.exe); with WINEDEBUG=+debugstr the trace lines of
// the decoder can be counted in the output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "AviTestPlans.h"
#include "CPlayGraph.h"
#include "CaptureTestSupport.h"
#include "ScrBenchScenes.h"
#include "ScrCodec.h"
#include "ScrFormatTail.h"

namespace {

const int kWidth = 1920;
const int kHeight = 1080;
const int kFrames = 300;
// The scene is coded for one second only: a key frame and its 29 deltas, repeated. Coding
// 300 distinct 1080p frames in-process takes minutes under Wine (the encoder's trace lines);
// the decoder still decodes every frame, each cycle from its key frame.
const int kCodedFrames = 30;
const REFERENCE_TIME kFrameTime = 333333;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The busy scene coded as KSCR, one sample per frame.
TestStreamPlan BusyScenePlan()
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
    std::vector<TestSample> samples;
    samples.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        samples.push_back(coded[i % kCodedFrames]);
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
    info->bmiHeader.biSizeImage = scene.ImageSize();
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(info + 1));
    type.SetTemporalCompression(TRUE);
    return PlanOfSamples(type, samples, kFrameTime);
}

// The video renderer's own figures.
bool RendererFigures(IGraphBuilder* pGraph, int& drawn, int& dropped)
{
    drawn = 0;
    dropped = 0;
    ComPtr<IEnumFilters> filters;
    if (FAILED(pGraph->EnumFilters(filters.Receive())))
    {
        return false;
    }
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Receive(), NULL) == S_OK)
    {
        ComPtr<IQualProp> quality;
        if (SUCCEEDED(filter.As(IID_IQualProp, quality)))
        {
            return SUCCEEDED(quality->get_FramesDrawn(&drawn)) &&
                   SUCCEEDED(quality->get_FramesDroppedInRenderer(&dropped));
        }
    }
    return false;
}

} // namespace

TEST(PlayBench, FullHdKscrPlayback)
{
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    TempPath file(L"play-bench.avi");
    const Clock::time_point making = Clock::now();
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({BusyScenePlan()}, file.Path()));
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
    int drawn = 0;
    int dropped = 0;
    const bool figures =
        WaitUntil([&] { return RendererFigures(graph.Graph(), drawn, dropped) && drawn > 0; }, 60000, true);
    const double firstFrameMs = MillisecondsSince(opening);

    const Clock::time_point seeking = Clock::now();
    ASSERT_HRESULT_SUCCEEDED(graph.Seek(5 * 10000000LL, graph.Duration()));
    const int before = drawn;
    WaitUntil([&] { return RendererFigures(graph.Graph(), drawn, dropped) && drawn > before; }, 60000, true);
    const double seekMs = MillisecondsSince(seeking);
    ASSERT_HRESULT_SUCCEEDED(graph.Seek(0, graph.Duration()));

    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    const Clock::time_point playing = Clock::now();
    PumpMessagesFor(10500);
    RendererFigures(graph.Graph(), drawn, dropped);
    const double playedMs = MillisecondsSince(playing);
    graph.Teardown();
    DestroyWindow(window);

    // One trace line as the codec writes it, timed over many.
    const int kTraceLines = 20000;
    const Clock::time_point tracing = Clock::now();
    for (int i = 0; i < kTraceLines; ++i)
    {
        OutputDebugStringA("Instance = 0x12345678, Function = ScrDecode\n");
    }
    const double traceUs = MillisecondsSince(tracing) * 1000.0 / kTraceLines;

    std::printf("fixture (%d coded frames, %d samples) made in %.0f ms\n", kCodedFrames, kFrames, makingMs);
    std::printf("KSCR 1920x1080 30 fps, %d frames: open to first frame %.0f ms, seek while paused %.0f ms\n", kFrames,
                firstFrameMs, seekMs);
    std::printf("played %.1f s: frames drawn %d, dropped %d (renderer figures %s)\n", playedMs / 1000.0, drawn, dropped,
                figures ? "read" : "not offered");
    std::printf("one debugger trace line: %.1f us\n", traceUs);
}
