// The player on the toolkit's real play control: a recording made by the capture control opens,
// plays and closes through the dialog driver.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CMMPlayerDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "PlayerTestSupport.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"

namespace {

std::string Narrow(const std::wstring& text)
{
    char buffer[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof(buffer), nullptr, nullptr);
    return buffer;
}

TEST(PlayerRecordingTest, ARecordingOpensPlaysAndCloses)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"player-clip.avi");
    ASSERT_TRUE(RecordClip(clip.Path()));
    const std::string path = Narrow(clip.Path());
    const std::string name = path.substr(path.rfind('\\') + 1);

    bool playing = false;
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
            window.Close();
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, player.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_TRUE(playing);
    EXPECT_EQ("Playing - " + name, caption);
    // Position and the duration of about a second and a half.
    EXPECT_EQ(' ', position.front()) << position;
    EXPECT_NE(std::string::npos, position.find("/00:00:01.")) << position;
}

} // namespace
