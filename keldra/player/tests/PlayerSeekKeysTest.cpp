// The player's seek slider driven by its keys as a user presses them, the slider holding the
// keyboard: on a paused video whose length is no whole number of the slider's steps, Right and Left
// move the thumb one line and Page Down and Page Up one page, the way each says, and the time and
// the picture follow.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "CMMPlayerDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "NarrowText.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "RealKeyPress.h"
#include "RecordedClip.h"
#include "SeekSliderKeys.h"
#include "TempPath.h"
#include "WaitUntil.h"

namespace {

const DWORD kFeatures = 0x10E3BF;
const DWORD kWaitMs = 20000;

TEST(PlayerSeekKeysTest, TheSliderKeysMoveTheThumbTheWayTheySayAndThePictureFollows)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    RegisterToolkit();
    TempPath clip(L"player-seek-keys.avi");
    ASSERT_TRUE(WriteSeekKeysClip(clip.Path()));
    const std::string path = Narrow(clip.Path());
    const std::string caption = "Playing - " + path.substr(path.rfind('\\') + 1);

    RealKeyPress keys;
    std::string paused = "not checked";
    std::string pressed = "not checked";
    CMMPlayerDlg player(nullptr, kFeatures, nullptr);
    player.SetFileName(path.c_str(), TRUE);
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        const HWND h = window.Handle();
        const HWND slider = window.Item(IDC_MMPLAYER_SEEK);
        if (WaitUntil([&] { return window.Caption() == caption && PlayerStateText(h) == "Playing"; }, kWaitMs))
        {
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_PAUSE, 0), 0);
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_MMPLAYER_GO_TO_START, 0), 0);
            paused =
                WaitUntil([&] { return PlayerStateText(h) == "Paused" && SendMessageA(slider, TBM_GETPOS, 0, 0) == 0; },
                          kWaitMs)
                    ? ""
                    : PlayerStateText(h) + " at " + std::to_string(SendMessageA(slider, TBM_GETPOS, 0, 0));
            if (paused.empty())
                pressed = PressSeekSliderKeys(
                    keys, h, slider, GetDlgItem(window.Item(IDC_MMPLAYER_VIDEO_AREA), IDC_MMPLAYER_VIDEO_WINDOW),
                    kWaitMs);
        }
        window.Close();
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("", paused) << "the video paused at its start";
    EXPECT_EQ("", pressed);
}

} // namespace
