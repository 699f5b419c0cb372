// The audio replacer on a machine without any sound capture device, on the toolkit's real
// objects: the session's sound server is hidden from this test program before anything in it
// asks for a sound device. The replacer still opens; its own box says that capture cannot be had,
// the video plays with its picture on the screen, and Record stays unavailable, from the tool bar
// and from its command alike.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CMMAudioReplacerDlg.h"
#include "DialogDriver.h"
#include "HiddenSoundServer.h"
#include "KeldraReplacerResources.h"
#include "NarrationClips.h"
#include "PlannedClip.h"
#include "PlayerPanes.h"
#include "ReplacerDriving.h"
#include "WaitUntil.h"

namespace {

const char kNoCaptureText[] = "Can't instantiate capture library.";
// The play control cannot make a sound renderer either, and says so for the video's sound.
const char kSoundNotPlayedText[] = "Could not play audio, required codec is not installed.";

bool CloseToGrey(COLORREF colour)
{
    const auto within = [](int a, int b) { return std::abs(a - b) <= 24; };
    return within(GetRValue(colour), GetRValue(kPlannedClipGrey)) &&
           within(GetGValue(colour), GetGValue(kPlannedClipGrey)) &&
           within(GetBValue(colour), GetBValue(kPlannedClipGrey));
}

// The colour at the centre of the replacer's video window on the screen.
COLORREF VideoCentre(HWND replacer)
{
    RECT area = {};
    const HWND video = DriverWindow(replacer).Item(IDC_MMAUDIOREPLACER_VIDEO_WINDOW);
    if (!video || !GetWindowRect(video, &area))
        return CLR_INVALID;
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return colour;
}

// What a case saw, read on the driver's thread.
struct Seen
{
    std::vector<std::string> boxes;
    bool playing = false;
    bool recordEnabled = true;
    COLORREF picture = CLR_INVALID;
    std::string stateAfterRecord;
    bool takesInputAfterRecord = false;
};

// The position part of the time pane, in seconds.
double PositionSeconds(HWND replacer)
{
    const std::string time = PaneText(replacer, 1);
    return LastSeconds(time.substr(0, time.find('/')));
}

// The boxes before the replacer shows, then the replacer itself: the video played (opened
// through File > Open unless it was named at the start), Record tried as its accelerator sends
// it, then Pause, which runs only after Record was handled: a box of Record's would still be up
// and keep the replacer disabled.
void ExpectReplacer(DialogDriver& driver, Seen& seen, const std::string& video, bool named, int boxesBefore)
{
    for (int box = 0; box < boxesBefore; ++box)
    {
        driver.Expect(
            [&seen](DriverWindow& w) {
                seen.boxes.push_back(w.Text(0xFFFF));
                w.PostClick(IDOK);
            },
            "Replace Audio");
    }
    driver.Expect([&seen, video, named](DriverWindow& w) {
        const HWND h = w.Handle();
        if (!named)
        {
            Command(h, ID_MMAUDIOREPLACER_OPEN);
            if (!AnswerFileDialog(h, "Open", video))
                return w.Close();
            seen.boxes.push_back(BoxText(h, "Replace Audio"));
        }
        seen.playing =
            WaitUntil([&] { return PaneText(h, 0) == "Playing" && PositionSeconds(h) > 0.2; }, kReplacerWaitMs);
        WaitUntil([&] { return CloseToGrey(seen.picture = VideoCentre(h)); }, kReplacerWaitMs);
        seen.recordEnabled = ToolBarEnabled(h, ID_MMAUDIOREPLACER_RECORD);
        Command(h, ID_MMAUDIOREPLACER_RECORD);
        Command(h, ID_MMAUDIOREPLACER_PAUSE);
        WaitUntil([&] { return PaneText(h, 0) != "Playing"; }, kReplacerWaitMs);
        seen.stateAfterRecord = PaneText(h, 0);
        seen.takesInputAfterRecord = IsWindowEnabled(h) != FALSE;
        Command(h, ID_MMAUDIOREPLACER_EXIT);
    });
}

TEST(ReplacerNoSoundDeviceTest, TheVideoPlaysAndRecordIsUnavailableWithoutAnySoundCaptureDevice)
{
    const HiddenSoundServer hidden;
    ASSERT_TRUE(hidden.Hidden());
    ASSERT_EQ(0u, waveInGetNumDevs()) << "the platform still finds a sound capture device";
    RegisterToolkit();
    ComApartment com{COINIT_APARTMENTTHREADED};
    const TempPath clip(L"replacer-no-sound-clip.avi");
    ASSERT_TRUE(WritePlannedClip(clip.Path()));
    const TempPath folder(L"replacer-no-sound-temp");
    CreateDirectoryW(folder.Path().c_str(), nullptr);
    const std::string audioTemp = Narrow(folder.Path()) + "\\KMMAudioTmp.wav";

    struct Case
    {
        const char* what;
        // Named before the dialog opens, as the wizard does; else opened through File > Open.
        bool named;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // The capture box comes before the video is opened and played.
        {"video named at the start", true, {kNoCaptureText, kSoundNotPlayedText}},
        {"video opened later", false, {kNoCaptureText, kSoundNotPlayedText}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Seen seen;
        {
            const AttendedBoxes attended;
            CMMAudioReplacerDlg replacer(nullptr, nullptr);
            replacer.SetTempFolder(Narrow(folder.Path()).c_str());
            if (c.named)
                replacer.SetFileName(Narrow(clip.Path()).c_str(), TRUE);
            DialogDriver driver;
            ExpectReplacer(driver, seen, Narrow(clip.Path()), c.named, c.named ? 2 : 1);
            driver.Start();
            EXPECT_EQ(IDCANCEL, replacer.DoModal());
            EXPECT_EQ("", driver.Finish());
        }
        EXPECT_EQ(c.boxes, seen.boxes);
        EXPECT_TRUE(seen.playing);
        EXPECT_TRUE(CloseToGrey(seen.picture)) << "centre of the video window: " << std::hex << seen.picture;
        EXPECT_FALSE(seen.recordEnabled);
        // Record changed nothing: playback went on until Pause, no narration began and no box came.
        EXPECT_EQ("Paused", seen.stateAfterRecord);
        EXPECT_TRUE(seen.takesInputAfterRecord);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(audioTemp.c_str()));
    }
    RemoveDirectoryW(folder.Path().c_str());
}

} // namespace
