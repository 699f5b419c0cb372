// What the player shows once a video has ended, as a user meets it: files of a known picture
// (uncompressed, through the screen codec, and 8-bit with a colour table) played to their end in
// the modal dialog, which then reads "Stopped" and keeps the video's last picture in its video
// window, also after the window was painted again (as when it is uncovered) and after full screen
// was entered and left; Play then plays the video again from its start. A large picture's window
// dragged by its corner once its video has ended answers at once at every step, however long
// the held picture takes to be delivered again, and shows the picture whole in its last layout.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "CMMPlayerDlg.h"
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

namespace {

const DWORD kFeatures = 0x10E3BF;
const SIZE kVideo = {320, 240};
const DWORD kWaitMs = 20000;
// Pictures of a quarter second that play longer than two waits: a case that saw its video play
// acts on it while it still plays, however slow the machine is. The video is sent to its last
// second to end.
const double kFrameSeconds = 0.25;
const int kFrames = static_cast<int>(2 * kWaitMs / 1000 / kFrameSeconds);

// "" once the video window shows the whole picture in its place, else what it shows.
std::string PictureMismatch(HWND player, SIZE video = kVideo)
{
    const HWND window = GetDlgItem(GetDlgItem(player, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ClientPatternMismatch(window, video);
            return mismatch.empty();
        },
        kWaitMs);
    return mismatch;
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

// The playing video of `frames` pictures sent to its last second, as the seek slider sends the end
// of a drag (posted behind whatever the player was told before), and played on to its end: true
// once the player reads "Stopped" with the slider at its end, where the end's report puts it.
bool PlayToTheEnd(DriverWindow& window, int frames = kFrames)
{
    const HWND h = window.Handle();
    const HWND slider = window.Item(IDC_MMPLAYER_SEEK);
    const LRESULT end = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
    PostMessageA(slider, TBM_SETPOS, TRUE, end - static_cast<LRESULT>(end / (frames * kFrameSeconds)));
    PostMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider));
    if (WaitUntil([&] { return PlayerStateText(h) == "Stopped" && SendMessageA(slider, TBM_GETPOS, 0, 0) == end; },
                  kWaitMs))
        return true;
    ADD_FAILURE() << "the video does not end: the state reads \"" << PlayerStateText(h) << "\", the slider "
                  << SendMessageA(slider, TBM_GETPOS, 0, 0) << " of " << end;
    return false;
}

// What the user does once the video has ended.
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
};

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
            CMMPlayerDlg player(nullptr, kFeatures, nullptr);
            player.SetFileName(Narrow(clip.Path()).c_str(), TRUE);
            DialogDriver driver;
            driver.Expect([&](DriverWindow& window) {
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
            driver.Start();
            EXPECT_EQ(IDCANCEL, player.DoModal()) << what;
            EXPECT_EQ("", driver.Finish()) << what;
        }
    }
}

// Each step of the drag is a layout change, which delivers the held picture again: decoded from
// the key frame of a long run of the screen codec's large pictures, which takes a while. The
// window must not wait for it: it answers every message sooner than the picture comes back after
// the drag, however fast the machine decodes, and then shows the picture whole in its last layout.
TEST_F(PlayerEndTest, AnEndedVideosWindowDraggedByItsCornerAnswersAtOnceAndKeepsItsPicture)
{
    const SIZE kLarge = {1920, 1200};
    const int kLargeFrames = 2 * kFrames;
    const int kSteps = 20;
    const SIZE kStep = {12, 8};
    TempPath clip(L"player-end-large.avi");
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Kscr, kLarge, kLargeFrames, kFrameSeconds));
    double longestWait = -1;
    double pictureBack = -1;
    std::string mismatch = "not checked";
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName(Narrow(clip.Path()).c_str(), TRUE);
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        const HWND h = window.Handle();
        ASSERT_TRUE(WaitPlaying(window, OpenedCaption(clip.Path())));
        ASSERT_TRUE(PlayToTheEnd(window, kLargeFrames));
        ASSERT_EQ("", PictureMismatch(h, kLarge));
        const RECT start = window.WindowRect();
        WindowAnswerWatch watch(h);
        ASSERT_TRUE(watch.WaitForAnAnswer(kWaitMs));
        // Inward and back to where it began, one window position a step, as the system's sizing
        // loop moves the corner.
        for (int i = 1; i <= 2 * kSteps; ++i)
        {
            const int in = i <= kSteps ? i : 2 * kSteps - i;
            SetWindowPos(h, nullptr, 0, 0, start.right - start.left - in * kStep.cx,
                         start.bottom - start.top - in * kStep.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const double dragged = WindowAnswerWatch::Milliseconds();
        mismatch = PictureMismatch(h, kLarge);
        pictureBack = (WindowAnswerWatch::Milliseconds() - dragged) / 1000.0;
        longestWait = watch.Stop();
        EXPECT_EQ("Stopped", PlayerStateText(h));
        EXPECT_EQ(0u, PaneText(h, 1).find(" 00:00:00.000/")) << PaneText(h, 1);
        window.Close();
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("", mismatch) << "the picture in the last layout";
    EXPECT_LT(longestWait, pictureBack) << "the window kept a message waiting " << longestWait
                                        << " s, for the held picture, which came back " << pictureBack
                                        << " s after the drag";
}

} // namespace
