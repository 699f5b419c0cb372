// What the player shows once a video has ended or is paused, as a user meets it: files of a known
// picture (uncompressed, through the screen codec, and 8-bit with a colour table) played to their
// end in the modal dialog, which then reads "Stopped" and keeps the video's last picture in its
// video window, also after the window was painted again (as when it is uncovered), after full
// screen was entered and left and after the video was fitted to the window and the window resized;
// Play then plays the video again from its start.
// A recording of the screen codec whose last frames were dropped (empty chunks) keeps the last
// picture it holds through the same; paused and sought into frames it dropped in its middle, it
// shows the picture before them, and keeps it through the same. Minimised and restored, through a
// window manager where the program's windows have one, an ended or paused video shows its picture
// again. A tiny top-down picture plays to its end and stops. A large picture's window dragged by
// its corner once its video has ended answers at once at every step, however long the held picture
// takes to be delivered again, and shows the picture whole in its last layout. Pictures the toolkit
// decodes itself (run-length frames that change the picture the frame before left, with and
// without an index; palette changes beside an OpenDML index) show the picture of their position at
// their end, after a seek back while stopped and after a seek while paused.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "CMMPlayerDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KnownRecording.h"
#include "NarrowText.h"
#include "PatternClip.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WindowAnswerWatch.h"
#include "WindowManagerRequest.h"
#include "WindowPaints.h"

namespace {

const DWORD kFeatures = 0x10E3BF;
const SIZE kVideo = {320, 240};
const DWORD kWaitMs = 20000;
// Pictures of a quarter second that play longer than two waits: a case that saw its video play
// acts on it while it still plays, however slow the machine is. The video is sent to its last
// second to end.
const double kFrameSeconds = 0.25;
const int kFrames = static_cast<int>(2 * kWaitMs / 1000 / kFrameSeconds);
// The frames the dropping recording dropped in its middle (the pictures each side of them differ
// in their bar's place), and how many it dropped at its end.
const std::pair<int, int> kMiddleRun = {49, 57};
const int kDroppedAtTheEnd = 4;

HWND VideoWindowOf(HWND player)
{
    return GetDlgItem(GetDlgItem(player, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
}

// "" once the video window shows the whole picture in its place, else what it shows.
std::string PictureMismatch(HWND player, SIZE video = kVideo)
{
    const HWND window = VideoWindowOf(player);
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ClientPatternMismatch(window, video);
            return mismatch.empty();
        },
        kWaitMs);
    return mismatch;
}

// "" once the video window shows picture n of the recording whole in its place, else what it
// shows.
std::string KnownPictureMismatch(HWND player, const KnownRecording& recording, int n)
{
    const HWND window = VideoWindowOf(player);
    const auto colours = [&](LONG x, LONG y) { return KnownPictureColour(recording, n, x, y); };
    return AwaitedClientPictureMismatch(window, recording.size, colours, kWaitMs);
}

std::string OpenedCaption(const std::wstring& clip)
{
    const std::string path = Narrow(clip);
    return "Playing - " + path.substr(path.rfind('\\') + 1);
}

// Whether the open finishes (the caption names the file, the open's last step) and the video then
// plays; a failure says what the caption and the state read when not.
bool WaitPlaying(DriverWindow& window, const std::string& caption)
{
    const HWND h = window.Handle();
    if (WaitUntil([&] { return window.Caption() == caption && PlayerStateText(h) == "Playing"; }, kWaitMs))
        return true;
    ADD_FAILURE() << "the video does not play: the caption reads \"" << window.Caption() << "\", the state \""
                  << PlayerStateText(h) << "\"";
    return false;
}

// The seek slider moved to the time `at` of the video's `seconds`, as the slider sends the end of a
// drag (posted behind whatever the player was told before).
void SlideTo(DriverWindow& window, double at, double seconds)
{
    const HWND slider = window.Item(IDC_MMPLAYER_SEEK);
    const LRESULT end = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
    PostMessageA(slider, TBM_SETPOS, TRUE, static_cast<LRESULT>(end * at / seconds));
    PostMessageA(window.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider));
}

// The playing video of `seconds` sent to its last second and played on to its end: true once the
// player reads "Stopped" with the slider at its end, where the end's report puts it.
bool PlayToTheEnd(DriverWindow& window, double seconds = kFrames * kFrameSeconds)
{
    const HWND h = window.Handle();
    const HWND slider = window.Item(IDC_MMPLAYER_SEEK);
    const LRESULT end = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
    SlideTo(window, seconds - 1, seconds);
    if (WaitUntil([&] { return PlayerStateText(h) == "Stopped" && SendMessageA(slider, TBM_GETPOS, 0, 0) == end; },
                  kWaitMs))
        return true;
    ADD_FAILURE() << "the video does not end: the state reads \"" << PlayerStateText(h) << "\", the slider "
                  << SendMessageA(slider, TBM_GETPOS, 0, 0) << " of " << end;
    return false;
}

// Whether a window is the player's video window.
bool IsVideoWindow(HWND window)
{
    return GetDlgCtrlID(window) == IDC_MMPLAYER_VIDEO_WINDOW &&
           GetDlgCtrlID(GetParent(window)) == IDC_MMPLAYER_VIDEO_AREA;
}

// What the user does to a video that has ended or is paused.
struct AfterTheEnd
{
    const char* what;
    std::function<void(HWND player)> act;
};

const AfterTheEnd kAfterTheEnd[] = {
    {"nothing", [](HWND) {}},
    {"the window painted again",
     [](HWND player) {
         RedrawWindow(player, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
     }},
    {"full screen entered and left",
     [](HWND player) {
         SendMessageA(player, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_FULL_SCREEN, 0), 0);
         SendMessageA(player, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_FULL_SCREEN, 0), 0);
     }},
    {"the video fitted to the window, which is then resized",
     [](HWND player) {
         SendMessageA(player, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_FIT_MAINTAIN_ASPECT, 0), 0);
         RECT r;
         GetWindowRect(player, &r);
         SetWindowPos(player, nullptr, 0, 0, r.right - r.left + 60, r.bottom - r.top + 40,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     }},
};

// A recording of the screen codec of 40 s that dropped frames in its middle and its last ones, as
// a recording on a busy machine does: each an empty chunk, the picture before it covering its time.
KnownRecording DroppingRecording()
{
    KnownRecording recording;
    recording.frames = static_cast<int>(2 * kWaitMs / 1000 / kKnownFrameSeconds);
    recording.withSound = true;
    for (int n = kMiddleRun.first; n <= kMiddleRun.second; ++n)
        recording.dropped.push_back(n);
    for (int n = recording.frames - kDroppedAtTheEnd; n < recording.frames; ++n)
        recording.dropped.push_back(n);
    return recording;
}

// The player opened on the clip to play it, with the script run on its window, then
// closed: `what` names the case in the dialog's own checks.
void RunPlayer(const std::wstring& clip, const std::string& what, const DialogDriver::Script& script)
{
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName(Narrow(clip).c_str(), TRUE);
    DialogDriver driver;
    driver.Expect(script);
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal()) << what;
    EXPECT_EQ("", driver.Finish()) << what;
}

// The dropping recording's file opened in the player once for each action after the end: `reach`
// brings the playing video to `state` ("" once it is there, else what went wrong), where the
// recording's picture `held` shows, and shows still after the action.
void CheckHeldAfterEachAction(const std::wstring& clip, const KnownRecording& recording, int held,
                              const std::string& state, const std::function<std::string(DriverWindow&)>& reach)
{
    for (const AfterTheEnd& after : kAfterTheEnd)
    {
        RunPlayer(clip, after.what, [&](DriverWindow& window) {
            const HWND h = window.Handle();
            ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip))) << after.what;
            ASSERT_EQ("", reach(window)) << after.what;
            EXPECT_EQ("", KnownPictureMismatch(h, recording, held)) << after.what << ", before";
            after.act(h);
            EXPECT_EQ("", KnownPictureMismatch(h, recording, held)) << after.what;
            EXPECT_EQ(state, PlayerStateText(h)) << after.what;
            window.Close();
        });
    }
}

// A small file of the shared damaged media set whose pictures the toolkit decodes itself, 64 x 48:
// how long a frame lasts, how many there are, its picture at each frame, and the frames sought into
// once it has ended (while stopped) and while it is paused.
struct DecodedClip
{
    const char* name;
    double frameSeconds;
    int frames;
    std::function<DWORD(int frame, LONG x, LONG y)> picture;
    int stoppedSeek;
    int pausedSeek;
};
const SIZE kDecodedSize = {64, 48};

// Run-length frames after a red key frame each turn a band of four rows green, from the bottom.
DWORD RunLengthDeltas(int frame, LONG, LONG y)
{
    return (kDecodedSize.cy - 1 - y) / 4 < frame ? 0x00FF00 : 0xFF0000;
}

// Four blocks, red, green, blue and white from the top left; cyan, magenta, yellow and black from
// frame 2 on, which a palette change before it gives them.
DWORD BlocksChangedAtFrameTwo(int frame, LONG x, LONG y)
{
    static const DWORD blocks[2][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                       {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000}};
    return blocks[frame < 2 ? 0 : 1][(y < kDecodedSize.cy / 2 ? 0 : 2) + (x < kDecodedSize.cx / 2 ? 0 : 1)];
}

const DecodedClip kDecodedClips[] = {
    {"rle8-deltas.avi", 6, 7, RunLengthDeltas, 3, 5},
    // No index tells which frame a decoder can start from.
    {"rle8-deltas-no-index.avi", 6, 7, RunLengthDeltas, 3, 5},
    // Sought back while stopped to before the change, and while paused to after it.
    {"palette-change-opendml.avi", 10, 4, BlocksChangedAtFrameTwo, 1, 3},
    {"palette-change-opendml-idx1.avi", 10, 4, BlocksChangedAtFrameTwo, 1, 3},
};

// "" once the video window shows the clip's picture at the frame whole in its place, else what it
// shows.
std::string DecodedPictureMismatch(HWND player, const DecodedClip& clip, int frame)
{
    const HWND window = VideoWindowOf(player);
    const auto colours = [&](LONG x, LONG y) { return clip.picture(frame, x, y); };
    return AwaitedClientPictureMismatch(window, kDecodedSize, colours, kWaitMs);
}

class PlayerEndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterToolkit(); }

    ComApartment apartment{COINIT_APARTMENTTHREADED};
};

TEST_F(PlayerEndTest, AnEndedVideoKeepsItsLastPictureAndPlaysAgainFromItsStart)
{
    for (PatternCoding coding : {PatternCoding::Rgb24, PatternCoding::Kscr, PatternCoding::Rgb8})
    {
        TempPath clip(L"player-end.avi");
        ASSERT_TRUE(WritePatternClip(clip.Path(), coding, kVideo, kFrames, kFrameSeconds));
        for (const AfterTheEnd& after : kAfterTheEnd)
        {
            // The checks run on the driver's thread, which the traces do not reach.
            const std::string what = std::string(PatternCodingName(coding)) + ", " + after.what;
            RunPlayer(clip.Path(), what, [&](DriverWindow& window) {
                const HWND h = window.Handle();
                ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip.Path()))) << what;
                ASSERT_TRUE(PlayToTheEnd(window)) << what;
                after.act(h);
                EXPECT_EQ("", PictureMismatch(h)) << what;
                EXPECT_EQ(0u, PaneText(h, 1).find(" 00:00:00.000/")) << what << ": " << PaneText(h, 1);
                SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PLAY, 0), 0);
                EXPECT_TRUE(WaitUntil([&] { return PlayerStateText(h) == "Playing"; }, kWaitMs)) << what;
                EXPECT_EQ("", PictureMismatch(h)) << what << ", played again";
                window.Close();
            });
        }
    }
}

// A recording that dropped its last frames holds the picture before them to its end: its last
// chunks hold no picture, and the picture shown there is the one before them, which the screen
// codec decodes from the key frame, the pictures before it going as preroll.
TEST_F(PlayerEndTest, ARecordingWhoseLastFramesWereDroppedKeepsItsLastPictureAfterItsEnd)
{
    const KnownRecording recording = DroppingRecording();
    TempPath clip(L"player-end-dropped.avi");
    ASSERT_TRUE(WriteKnownRecording(clip.Path(), recording));
    const int lastPicture = recording.frames - kDroppedAtTheEnd - 1;
    CheckHeldAfterEachAction(clip.Path(), recording, lastPicture, "Stopped", [&](DriverWindow& window) {
        return PlayToTheEnd(window, recording.frames * kKnownFrameSeconds) ? "" : "the video did not end";
    });
}

// Paused and sought into the frames a recording dropped in its middle, the player shows the picture
// before them, which covers their time, and keeps it whatever the user then does to the window.
TEST_F(PlayerEndTest, APausedSeekIntoDroppedFramesShowsThePictureBeforeThemAndKeepsIt)
{
    const KnownRecording recording = DroppingRecording();
    TempPath clip(L"player-paused-dropped.avi");
    ASSERT_TRUE(WriteKnownRecording(clip.Path(), recording));
    const double seconds = recording.frames * kKnownFrameSeconds;
    const double inside = (kMiddleRun.first + kMiddleRun.second + 1) / 2.0 * kKnownFrameSeconds;
    CheckHeldAfterEachAction(clip.Path(), recording, kMiddleRun.first - 1, "Paused", [&](DriverWindow& window) {
        const HWND h = window.Handle();
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PAUSE, 0), 0);
        if (!WaitUntil([&] { return PlayerStateText(h) == "Paused"; }, kWaitMs))
            return "the video did not pause";
        SlideTo(window, inside, seconds);
        return "";
    });
}

// Minimised and restored, once ended or while paused, the player shows its picture again: a window
// manager takes a minimised window's pixels and shows the window whole anew when it brings it back.
TEST_F(PlayerEndTest, AVideoMinimisedAndRestoredShowsItsPictureAgain)
{
    const struct
    {
        PatternCoding coding;
        bool ended;
    } rows[] = {{PatternCoding::Rgb24, true},
                {PatternCoding::Kscr, true},
                {PatternCoding::Rgb8, true},
                {PatternCoding::Rgb24, false},
                {PatternCoding::Kscr, false}};
    for (const auto& row : rows)
    {
        const std::string what = std::string(PatternCodingName(row.coding)) + (row.ended ? ", ended" : ", paused");
        TempPath clip(L"player-minimised.avi");
        ASSERT_TRUE(WritePatternClip(clip.Path(), row.coding, kVideo, kFrames, kFrameSeconds)) << what;
        RunPlayer(clip.Path(), what, [&](DriverWindow& window) {
            const HWND h = window.Handle();
            const std::string state = row.ended ? "Stopped" : "Paused";
            ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip.Path()))) << what;
            if (row.ended)
            {
                ASSERT_TRUE(PlayToTheEnd(window)) << what;
            }
            else
            {
                SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PAUSE, 0), 0);
            }
            ASSERT_TRUE(WaitUntil([&] { return PlayerStateText(h) == state; }, kWaitMs)) << what;
            EXPECT_EQ("", PictureMismatch(h)) << what << ", before";
            const std::string restored = MinimiseAndRestore(h, kWaitMs);
            EXPECT_EQ("", restored) << what;
            if (restored.empty())
            {
                EXPECT_EQ("", PictureMismatch(h)) << what;
            }
            EXPECT_EQ(state, PlayerStateText(h)) << what;
            window.Close();
        });
    }
}

// A top-down picture whose bytes are fewer than a bitmap header's (4 x 3 pixels at 16 and 24 bits)
// plays to its end and stops there, and the player lives on while it has its held picture's window
// painted again.
TEST_F(PlayerEndTest, ATinyTopDownVideoPlaysToItsEndAndStops)
{
    const SIZE kTiny = {4, 3};
    for (PatternCoding coding : {PatternCoding::Rgb565TopDown, PatternCoding::Rgb24TopDown})
    {
        const std::string what = PatternCodingName(coding);
        TempPath clip(L"player-end-tiny.avi");
        ASSERT_TRUE(WritePatternClip(clip.Path(), coding, kTiny, kFrames, kFrameSeconds)) << what;
        const WindowPaints paints(IsVideoWindow);
        RunPlayer(clip.Path(), what, [&](DriverWindow& window) {
            const HWND h = window.Handle();
            ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip.Path()))) << what;
            ASSERT_TRUE(PlayToTheEnd(window)) << what;
            const int ended = paints.Count();
            EXPECT_TRUE(WaitUntil([&] { return paints.Count() > ended; }, kWaitMs))
                << what << ": the held picture's window is not painted again";
            EXPECT_EQ("Stopped", PlayerStateText(h)) << what;
            window.Close();
        });
    }
}

// A picture the toolkit decodes itself is the picture of its position however the player got
// there: played to its end, sought back while stopped, and sought while paused. Each shows the
// frames before it applied (the run-length changes since the key frame, the palette changes
// before it), not the frame decoding started from, nor the frame alone.
TEST_F(PlayerEndTest, APictureTheToolkitDecodesIsThePictureOfItsPositionAtItsEndAndAfterASeek)
{
    for (const DecodedClip& row : kDecodedClips)
    {
        const std::string what = row.name;
        TempPath clip(L"player-decoded.avi");
        const std::string original = std::string(KOVA_DAMAGED_MEDIA_DIR) + row.name;
        ASSERT_TRUE(CopyFileA(original.c_str(), Narrow(clip.Path()).c_str(), FALSE)) << original;
        const double seconds = row.frames * row.frameSeconds;
        const auto into = [&](int frame) { return (frame + 0.5) * row.frameSeconds; };
        RunPlayer(clip.Path(), what, [&](DriverWindow& window) {
            const HWND h = window.Handle();
            ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip.Path()))) << what;
            ASSERT_TRUE(PlayToTheEnd(window, seconds)) << what;
            EXPECT_EQ("", DecodedPictureMismatch(h, row, row.frames - 1)) << what << ", at the end";
            SlideTo(window, into(row.stoppedSeek), seconds);
            EXPECT_EQ("", DecodedPictureMismatch(h, row, row.stoppedSeek)) << what << ", sought while stopped";
            EXPECT_EQ("Stopped", PlayerStateText(h)) << what;
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PLAY, 0), 0);
            ASSERT_TRUE(WaitUntil([&] { return PlayerStateText(h) == "Playing"; }, kWaitMs)) << what;
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PAUSE, 0), 0);
            ASSERT_TRUE(WaitUntil([&] { return PlayerStateText(h) == "Paused"; }, kWaitMs)) << what;
            SlideTo(window, into(row.pausedSeek), seconds);
            EXPECT_EQ("", DecodedPictureMismatch(h, row, row.pausedSeek)) << what << ", sought while paused";
            EXPECT_EQ("Paused", PlayerStateText(h)) << what;
            window.Close();
        });
    }
}

// Each step of the drag is a layout change, which delivers the held picture again: the screen
// codec decodes it from the key frame through every picture since, each of which changes the whole
// of a large picture, so it comes back many frames' decoding after the step. A step that waited for
// the picture would answer only once its window had painted it; the window must answer at once.
// So when the drag's last step has been answered (each step is sent to the window's thread and
// comes back once the window took it), the picture is not yet whole in the last layout, and it
// comes back whole in that layout afterwards.
TEST_F(PlayerEndTest, AnEndedVideosWindowDraggedByItsCornerAnswersAtOnceAndKeepsItsPicture)
{
    const SIZE kLarge = {1920, 1200};
    const int kLargeFrames = kFrames;
    const int kSteps = 20;
    const SIZE kStep = {12, 8};
    TempPath clip(L"player-end-large.avi");
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Kscr, kLarge, kLargeFrames, kFrameSeconds, true));
    std::string answered = "not checked";
    std::string mismatch = "not checked";
    RunPlayer(clip.Path(), "the drag", [&](DriverWindow& window) {
        const HWND h = window.Handle();
        ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip.Path())));
        ASSERT_TRUE(PlayToTheEnd(window, kLargeFrames * kFrameSeconds));
        ASSERT_EQ("", PictureMismatch(h, kLarge));
        const RECT start = window.WindowRect();
        // Inward and back to where it began, one window position a step, as the system's sizing
        // loop moves the corner.
        for (int i = 1; i <= 2 * kSteps; ++i)
        {
            const int in = i <= kSteps ? i : 2 * kSteps - i;
            SetWindowPos(h, nullptr, 0, 0, start.right - start.left - in * kStep.cx,
                         start.bottom - start.top - in * kStep.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        answered = ClientPatternMismatch(VideoWindowOf(h), kLarge);
        mismatch = PictureMismatch(h, kLarge);
        EXPECT_EQ("Stopped", PlayerStateText(h));
        EXPECT_EQ(0u, PaneText(h, 1).find(" 00:00:00.000/")) << PaneText(h, 1);
        window.Close();
    });
    EXPECT_NE("", answered) << "the picture was whole as the drag's last step was answered: the steps waited for it";
    EXPECT_EQ("", mismatch) << "the picture in the last layout";
}

} // namespace
