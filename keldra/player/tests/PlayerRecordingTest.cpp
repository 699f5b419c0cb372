// The player on the toolkit's real play control: a recording made by the capture control opens,
// plays (its picture on the screen) and closes through the dialog driver; Rewind at three seconds lands at the start; a copy
// whose video names a codec nobody has, and a missing file, end the dialog with 101.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

namespace {

TEST(PlayerRecordingTest, ARecordingOpensPlaysAndCloses)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"player-clip.avi");
    ASSERT_TRUE(RecordClip(clip.Path()));
    const std::string path = Narrow(clip.Path());
    const std::string name = path.substr(path.rfind('\\') + 1);

    bool playing = false;
    int step = -1;
    std::string caption;
    std::string position;
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        player.SetFileName(path.c_str(), TRUE);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            // The control's own state notice reports the delayed start.
            playing = WaitUntil([&] { return PaneText(window.Handle(), 0) == "Playing"; }, 20000);
            caption = window.Caption();
            position = PaneText(window.Handle(), 1);
            // The recorded animation on the screen, in the middle of the video window.
            const HWND video = GetDlgItem(window.Item(IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW);
            WaitUntil([&] { return (step = RecordedStepShownBy(video)) >= 0; }, 20000);
            window.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_TRUE(playing);
    EXPECT_GE(step, 0) << "the video window shows no frame of the recording";
    EXPECT_EQ("Playing - " + name, caption);
    // Position and the duration of about a second and a half.
    EXPECT_EQ(' ', position.front()) << position;
    EXPECT_NE(std::string::npos, position.find("/00:00:01.")) << position;
}

// Seconds from a status bar time "hh:mm:ss.mmm"; -1 when the text is not one.
double Seconds(const std::string& text)
{
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds) != 4)
        return -1.0;
    return hours * 3600.0 + minutes * 60.0 + seconds + milliseconds / 1000.0;
}

TEST(PlayerRecordingTest, RewindAtThreeSecondsLandsAtTheStart)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"player-long-clip.avi");
    ASSERT_TRUE(RecordClip(clip.Path(), 4.0));
    const std::string path = Narrow(clip.Path());

    bool stopped = false;
    double duration = -1.0;
    std::string before, after;
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        player.SetFileName(path.c_str(), TRUE);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            HWND h = window.Handle();
            WaitUntil([&] { return PaneText(h, 0) == "Playing"; }, 20000);
            SendMessageA(h, WM_COMMAND, ID_MMPLAYER_STOP, 0);
            stopped = WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, 20000);
            // The pane reads " position/duration ".
            const std::string times = PaneText(h, 1);
            duration = Seconds(times.substr(times.find('/') + 1));
            if (duration > 3.0)
            {
                HWND seek = window.Item(IDC_MMPLAYER_SEEK);
                const long relative = static_cast<long>(std::ceil(3.0 * 10000.0 / duration));
                SendMessageA(seek, TBM_SETPOS, TRUE, relative);
                SendMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(seek));
                before = PaneText(h, 1);
                SendMessageA(h, WM_COMMAND, ID_MMPLAYER_REWIND, 0);
                after = PaneText(h, 1);
            }
            window.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_TRUE(stopped);
    ASSERT_GT(duration, 3.0);
    EXPECT_EQ(0u, before.find(" 00:00:03.")) << before;
    EXPECT_EQ(0u, after.find(" 00:00:00.000/")) << after;
}

TEST(PlayerRecordingTest, UnplayableMediaEndTheDialogWith101)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"player-source-clip.avi");
    TempPath unknown(L"player-zzzz.avi");
    TempPath missing(L"player-missing.avi");
    TempPath runLength(L"player-run-length-at-4-bits.avi");
    ASSERT_TRUE(RecordClip(clip.Path()));
    ASSERT_TRUE(CopyWithUnknownCodec(clip.Path(), unknown.Path()));
    ASSERT_TRUE(WritePatternClip(runLength.Path(), PatternCoding::RunLengthAt4Bits, {64, 48}, 3, 0.5));
    const struct
    {
        const char* what;
        std::string path;
        const char* box; // null: no box is read (an unattended run skips any)
    } cases[] = {
        {"ZZZZ video", Narrow(unknown.Path()), "Could not play video, required codec is not installed\nFOURCC: ZZZZ."},
        // A code of unprintable bytes shows as the number it is.
        {"a run-length code in a 4-bit header", Narrow(runLength.Path()),
         "Could not play video, required codec is not installed\nFOURCC: 0x00000001."},
        {"missing file", Narrow(missing.Path()), nullptr},
    };
    for (const auto& c : cases)
    {
        std::string text;
        std::string failures;
        INT_PTR result = 0;
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        player.SetFileName(c.path.c_str(), TRUE);
        if (c.box)
        {
            AttendedRun attended;
            DialogDriver driver;
            driver.Expect([&](DriverWindow& box) {
                text = BoxText(box.Handle());
                box.Click(IDOK);
            });
            driver.Start();
            result = player.DoModal();
            failures = driver.Finish();
        }
        else
        {
            result = player.DoModal();
        }
        EXPECT_EQ("", failures) << c.what;
        EXPECT_EQ(101, result) << c.what;
        EXPECT_EQ(c.box ? c.box : "", text) << c.what;
        EXPECT_EQ("", std::string(player.GetFileName())) << c.what;
    }
}

} // namespace
