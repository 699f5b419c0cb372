// The player's layout changes on an ended video (not a test: CI does not run it; run it with
// scripts/player-bench.sh): a 1920 x 1200 recording of the screen codec played to its end in the
// modal dialog, then the window's corner dragged as the system's sizing loop drags it, one
// window position a step, inward and back. Each step lays the video out again and delivers the
// held picture anew. Printed: the longest the window keeps a message waiting during the drag (a
// thread of its own keeps asking it), the time a step takes, and when the picture shows whole in
// the last layout; then the same drag while the video plays, where no held picture is delivered.
// Target: the held picture adds no stall: no message waits more than twice as long as in the
// drag while playing (on one core its decoding still takes its share of the processor).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "CMMPlayerDlg.h"
#include "CWinApp.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "NarrowText.h"
#include "PatternClip.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WindowAnswerWatch.h"

CWinApp thePlayerBenchApp("KeldraPlayerBench");

namespace {

const DWORD kFeatures = 0x10E3BF;
const SIZE kVideo = {1920, 1200};
// A minute of pictures: it plays on through a drag.
const int kFrames = 240;
const double kFrameSeconds = 0.25;
const DWORD kWaitMs = 120000;
// The drag: this many window positions inward, as many back, each this much smaller.
const int kDragSteps = 30;
const SIZE kDragStep = {12, 8};

double Now()
{
    return WindowAnswerWatch::Milliseconds() / 1000.0;
}

bool ShowsPicture(HWND player)
{
    const HWND video = GetDlgItem(GetDlgItem(player, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
    return ClientPatternMismatch(video, kVideo).empty();
}

struct DragFigures
{
    double longestAnswer = -1;
    double longestStep = 0;
    double drag = 0;
    double shown = -1;
};

// The corner dragged inward and back, as the system's sizing loop moves it, while a thread of its
// own keeps asking the window.
DragFigures DragTheCorner(DriverWindow& window)
{
    const HWND h = window.Handle();
    DragFigures figures;
    WaitUntil([&] { return ShowsPicture(h); }, kWaitMs);
    const RECT start = window.WindowRect();
    WindowAnswerWatch watch(h);
    watch.WaitForAnAnswer(kWaitMs);
    const double dragStart = Now();
    for (int i = 1; i <= 2 * kDragSteps; ++i)
    {
        const int in = i <= kDragSteps ? i : 2 * kDragSteps - i;
        const double stepStart = Now();
        SetWindowPos(h, nullptr, 0, 0, start.right - start.left - in * kDragStep.cx,
                     start.bottom - start.top - in * kDragStep.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        figures.longestStep = std::max(figures.longestStep, Now() - stepStart);
    }
    figures.drag = Now() - dragStart;
    if (WaitUntil([&] { return ShowsPicture(h); }, kWaitMs))
        figures.shown = Now() - dragStart - figures.drag;
    figures.longestAnswer = watch.Stop();
    return figures;
}

void Report(const char* what, const DragFigures& figures)
{
    std::printf("%s, %d window positions of a corner drag:\n", what, 2 * kDragSteps);
    std::printf("  longest message wait %8.3f s\n", figures.longestAnswer);
    std::printf("  drag %8.3f s, %.1f ms a step on average, longest step %.1f ms\n", figures.drag,
                1000.0 * figures.drag / (2 * kDragSteps), 1000.0 * figures.longestStep);
    if (figures.shown >= 0)
        std::printf("  picture whole in the last layout %.3f s after the drag\n", figures.shown);
    else
        std::printf("  picture NOT shown whole in the last layout\n");
    std::fflush(stdout);
}

} // namespace

TEST(PlayerLayoutBench, DraggingTheCornerOfAnEndedVideosWindow)
{
    RegisterToolkit();
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    TempPath clip(L"player-layout-bench.avi");
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Kscr, kVideo, kFrames, kFrameSeconds));
    const std::string path = Narrow(clip.Path());
    const std::string caption = "Playing - " + path.substr(path.rfind('\\') + 1);

    bool ended = false;
    bool playing = false;
    DragFigures atTheEnd;
    DragFigures whilePlaying;
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName(path.c_str(), TRUE);
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        const HWND h = window.Handle();
        const HWND slider = window.Item(IDC_MMPLAYER_SEEK);
        const LRESULT end = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
        // Once it plays, on to its last second, posted as the slider posts a drag's end; the end
        // of the video then reports its end's position to the slider.
        if (WaitUntil([&] { return window.Caption() == caption && PlayerStateText(h) == "Playing"; }, kWaitMs))
        {
            const LRESULT lastSecond = end - static_cast<LRESULT>(end / (kFrames * kFrameSeconds));
            PostMessageA(slider, TBM_SETPOS, TRUE, lastSecond);
            PostMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider));
            ended = WaitUntil(
                [&] { return PlayerStateText(h) == "Stopped" && SendMessageA(slider, TBM_GETPOS, 0, 0) == end; },
                kWaitMs);
        }
        if (!ended)
        {
            std::printf("the video did not end: caption \"%s\", state \"%s\"\n", window.Caption().c_str(),
                        PlayerStateText(h).c_str());
            return window.Close();
        }
        atTheEnd = DragTheCorner(window);
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PLAY, 0), 0);
        playing = WaitUntil([&] { return PlayerStateText(h) == "Playing"; }, kWaitMs);
        if (playing)
            whilePlaying = DragTheCorner(window);
        window.Close();
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    ASSERT_TRUE(ended);
    Report("ended 1920x1200 video", atTheEnd);
    ASSERT_TRUE(playing);
    Report("the same video playing (no held picture)", whilePlaying);
    std::printf("target: the longest wait at the end within twice the one while playing: %s\n",
                atTheEnd.longestAnswer <= 2 * whilePlaying.longestAnswer ? "met" : "MISSED");
}
