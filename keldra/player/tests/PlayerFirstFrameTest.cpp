// The player opened on a video plays it from its first frame, which the screen shows for its time:
// clips of two long frames, the first the pattern's mirror image and the second the pattern, 24-bit,
// plain 8-bit with a colour table and through the screen codec, each read on the screen's pixels as
// it plays from the start.
#include <gtest/gtest.h>

#include <windows.h>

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

namespace {

const DWORD kFeatures = 0x10E3BF;
const DWORD kWaitMs = 20000;
const SIZE kSize = {320, 240};
const int kFrames = 2;
// Long frames, so the screen is read many times in the first one however busy the machine is: the
// wait below reads it every few milliseconds.
const double kFrameSeconds = 2.0;

// "" once the player's video window shows the clip's frame n whole in its place, else what it shows.
std::string FrameMismatch(HWND player, int n)
{
    const HWND window = GetDlgItem(GetDlgItem(player, IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
    const auto colours = [n](LONG x, LONG y) { return AlternatingPatternColour(n, kFrames, kSize, x, y); };
    return AwaitedClientPictureMismatch(window, kSize, colours, kWaitMs);
}

TEST(PlayerFirstFrameTest, AnOpenedVideoShowsItsFirstFrameThenItsSecond)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    RegisterToolkit();
    for (PatternCoding coding : {PatternCoding::Rgb24, PatternCoding::Rgb8, PatternCoding::Kscr})
    {
        const std::string what = PatternCodingName(coding);
        TempPath clip(L"player-first-frame.avi");
        ASSERT_TRUE(WritePatternClip(clip.Path(), coding, kSize, kFrames, kFrameSeconds, true)) << what;
        std::string first = "not checked";
        std::string second = "not checked";
        CMMPlayerDlg player(nullptr, kFeatures, nullptr);
        player.SetFileName(Narrow(clip.Path()).c_str(), TRUE);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            first = FrameMismatch(window.Handle(), 0);
            second = FrameMismatch(window.Handle(), 1);
            window.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal()) << what;
        EXPECT_EQ("", driver.Finish()) << what;
        EXPECT_EQ("", first) << what << ": the first frame";
        EXPECT_EQ("", second) << what << ": the second frame";
    }
}

} // namespace
