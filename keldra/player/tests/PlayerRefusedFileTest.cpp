// A file the player cannot play, opened from File > Open > File... as a user opens one: a Motion
// JPEG video, which no decoder of the session takes. The player says which codec it lacks, then
// that it cannot play the file; each box is drawn on the screen and goes with the key the user
// presses (Return, Escape). The player then has nothing open, and says so: its title is its own,
// its state "Not Ready", and the keyboard is back in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CMMPlayerDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "FileDialogAnswer.h"
#include "NarrowText.h"
#include "PatternClip.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

const DWORD kProgramFeatures = 0x10E3BF;
const DWORD kBoxWaitMs = 20000;

// Whether the screen shows the box: most of its client area in the face colour the box paints,
// none of it left black.
bool ShownOnScreen(HWND box)
{
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const DWORD faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const std::vector<DWORD> pixels = ClientPixels(box, true);
    size_t faced = 0;
    for (DWORD pixel : pixels)
        faced += pixel == faceRgb ? 1 : 0;
    return !pixels.empty() && faced * 2 > pixels.size();
}

// Whether the thread's keyboard focus lies in the window.
bool FocusIn(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.hwndFocus == window || IsChild(window, info.hwndFocus));
}

// What a message box of the player showed, and whether it went with the key pressed in it.
struct BoxSeen
{
    std::string text;
    bool drawn = false;
    bool gone = false;
};

// Reads the box once it is drawn, then presses the key.
DialogDriver::Script AnswerBox(BoxSeen& seen, UINT key)
{
    return [&seen, key](DriverWindow& box) {
        seen.drawn = WaitUntil([&] { return ShownOnScreen(box.Handle()); }, kBoxWaitMs);
        seen.text = BoxText(box.Handle());
        box.Key(key);
        seen.gone = WaitUntil([&] { return !IsWindow(box.Handle()); }, kBoxWaitMs);
    };
}

// The player as the user sees it once the boxes are gone.
struct PlayerSeen
{
    std::string title;
    std::string state;
    bool focused = false;
};

TEST(PlayerRefusedFileTest, AFileWithoutDecoderShowsTwoBoxesAndLeavesThePlayerEmptyWithTheKeyboard)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    RegisterToolkit();
    TempPath clip(L"player-mjpeg.avi");
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Mjpeg, {320, 240}, 3, 0.5));

    AttendedRun attended;
    CMMPlayerDlg player(nullptr, kProgramFeatures, nullptr);
    HWND shown = nullptr;
    BoxSeen codec;
    BoxSeen cannotPlay;
    PlayerSeen after;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        shown = window.Handle();
        PostMessageA(shown, WM_COMMAND, ID_MMPLAYER_OPEN_FILE, 0);
    });
    driver.Expect(TypeFileName(Narrow(clip.Path()).c_str()));
    driver.Expect(AnswerBox(codec, VK_RETURN));
    driver.Expect([&](DriverWindow& box) {
        AnswerBox(cannotPlay, VK_ESCAPE)(box);
        WaitUntil([&] { return WindowCaption(shown) == "Kova Multimedia Player" && FocusIn(shown); }, kBoxWaitMs);
        after = {WindowCaption(shown), PlayerStateText(shown), FocusIn(shown)};
        PostMessageA(shown, WM_CLOSE, 0, 0);
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());

    EXPECT_EQ("Could not play video, required codec is not installed\nFOURCC: MJPG.", codec.text);
    EXPECT_TRUE(codec.drawn);
    EXPECT_TRUE(codec.gone) << "Return left the box";
    EXPECT_EQ("Can't play file", cannotPlay.text);
    EXPECT_TRUE(cannotPlay.drawn);
    EXPECT_TRUE(cannotPlay.gone) << "Escape left the box";
    EXPECT_EQ("Kova Multimedia Player", after.title) << "the title names a file that is not open";
    EXPECT_EQ("Not Ready", after.state);
    EXPECT_TRUE(after.focused) << "the keyboard did not come back to the player";
    EXPECT_EQ("", std::string(player.GetFileName()));
}

} // namespace
