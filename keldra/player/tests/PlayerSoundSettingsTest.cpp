// The player's sound settings and playback as callers reach them, and the mute button: values
// reach the control before the window exists and out-of-range ones are ignored; the sliders and
// the button follow; the button is enabled only while the medium has sound, toggles mute and
// shows the silenced speaker while muted; Play, Stop and Pause act only where the state allows;
// the volume slider's thumb shows on the screen where the volume stands.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "CMMPlayerDlg.h"
#include "CVxHRFailedException.h"
#include "ComApartment.h"
#include "PlayerResources.h"
#include "ScriptedPlayControl.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

namespace {

class PlayerSoundSettingsTest : public ::testing::Test
{
protected:
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    ScriptedPlayControl control;
    ScriptedPlayControlRegistration registration{control};

    void SetUp() override { ASSERT_TRUE(registration.Registered()); }
};

TEST_F(PlayerSoundSettingsTest, SettingsReachTheControlBeforeTheWindowAndOutOfRangeOnesAreIgnored)
{
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    control.calls.clear();
    const struct
    {
        const char* what;
        int value;
        const char* call; // null: ignored
    } volumes[] = {{"quietest", -40, "Volume -4000"},
                   {"loudest", 0, "Volume 0"},
                   {"middle", -13, "Volume -1300"},
                   {"below", -41, nullptr},
                   {"above", 1, nullptr}},
      balances[] = {{"left", -100, "Balance -10000"},
                    {"right", 100, "Balance 10000"},
                    {"some", 25, "Balance 2500"},
                    {"below", -101, nullptr},
                    {"above", 101, nullptr}};
    for (const auto& c : volumes)
    {
        control.calls.clear();
        control.volume = -700;
        player.SetVolume(c.value);
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}, control.calls) << c.what;
        EXPECT_EQ(c.call ? c.value : -7, player.GetVolume()) << c.what;
    }
    for (const auto& c : balances)
    {
        control.calls.clear();
        control.balance = 300;
        player.SetBalance(c.value);
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}, control.calls) << c.what;
        EXPECT_EQ(c.call ? c.value : 3, player.GetBalance()) << c.what;
    }
    control.calls.clear();
    player.SetMute(TRUE);
    EXPECT_TRUE(player.GetMute());
    player.SetMute(FALSE);
    EXPECT_FALSE(player.GetMute());
    EXPECT_EQ((std::vector<std::string>{"Mute -1", "Mute 0"}), control.calls);
    control.muteResult = E_ACCESSDENIED;
    EXPECT_THROW(player.GetMute(), CVxHRFailedException);
}

TEST_F(PlayerSoundSettingsTest, TheSlidersAndTheMuteButtonFollowTheMediumAndTheSettings)
{
    const struct
    {
        const char* what;
        long rendered;
        HRESULT muteResult;
        bool buttonEnabled;
    } cases[] = {
        {"audio and video", 0x3, S_OK, true},
        {"the other stream kind", 0x8, S_OK, true},
        {"video alone", 0x2, S_OK, false},
        {"mute unreadable", 0x3, E_FAIL, false},
    };
    for (const auto& c : cases)
    {
        control.rendered = c.rendered;
        control.muteResult = c.muteResult;
        control.mute = VARIANT_FALSE;
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        HWND mute = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_MUTE);
        EXPECT_FALSE(IsWindowEnabled(mute)) << c.what; // nothing open
        player.SetFileName("C:\\media\\clip.avi", TRUE);
        EXPECT_EQ(c.buttonEnabled, IsWindowEnabled(mute) != FALSE) << c.what;
        if (c.buttonEnabled)
        {
            control.calls.clear();
            SendMessageA(player.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MMPLAYER_MUTE, BN_CLICKED),
                         reinterpret_cast<LPARAM>(mute));
            SendMessageA(player.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MMPLAYER_MUTE, BN_CLICKED),
                         reinterpret_cast<LPARAM>(mute));
            EXPECT_EQ((std::vector<std::string>{"Mute -1", "Mute 0"}), control.calls) << c.what;
            EXPECT_TRUE(IsWindowEnabled(mute)) << c.what;
        }
        // The settings move the sliders once the window exists.
        control.muteResult = S_OK;
        player.SetVolume(-30);
        player.SetBalance(-60);
        EXPECT_EQ(-30, SendMessageA(GetDlgItem(player.m_hWnd, IDC_MMPLAYER_VOLUME), TBM_GETPOS, 0, 0)) << c.what;
        EXPECT_EQ(-60, SendMessageA(GetDlgItem(player.m_hWnd, IDC_MMPLAYER_BALANCE), TBM_GETPOS, 0, 0)) << c.what;
        player.SetFileName("", TRUE);
        EXPECT_FALSE(IsWindowEnabled(mute)) << c.what;
        player.DestroyWindow();
    }
}

TEST_F(PlayerSoundSettingsTest, PlayStopAndPauseActOnlyWhereTheMediumAllows)
{
    const struct
    {
        long state;
        long busy;
        long rendered;
        std::vector<std::string> calls; // of Play, Stop, Pause in turn
    } cases[] = {
        {1, 0, 0x3, {"Run"}},         // stopped: only Play acts
        {2, 0, 0x3, {"Run", "Stop"}}, // paused: Play and Stop
        {3, 0, 0x3, {"Stop", "Pause"}},
        {3, 1, 0x2, {}}, // video alone and busy
    };
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    control.calls.clear();
    player.Play();
    player.Stop();
    player.Pause();
    EXPECT_TRUE(control.calls.empty()); // nothing open
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    for (const auto& c : cases)
    {
        control.calls.clear();
        control.busy = c.busy;
        control.rendered = c.rendered;
        // Each call starts from the case's state: the scripted control changes it as it acts.
        control.state = c.state;
        player.Play();
        control.state = c.state;
        player.Stop();
        control.state = c.state;
        player.Pause();
        EXPECT_EQ(c.calls, control.calls) << c.state << " " << c.busy;
    }
    control.state = 1;
    control.busy = 0;
    control.rendered = 0x3;
    control.runResult = E_UNEXPECTED;
    EXPECT_THROW(player.Play(), CVxHRFailedException);
    control.runResult = S_OK;
    player.DestroyWindow();
}

// Whether the button, drawn into a bitmap of its own, shows a strong red (red well above the
// other two): the silenced speaker's cross, which the sounding speaker does not have.
bool ShowsRed(HWND button)
{
    RECT rect;
    GetClientRect(button, &rect);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    bool red = false;
    for (int y = 0; y < rect.bottom && !red; ++y)
    {
        for (int x = 0; x < rect.right && !red; ++x)
        {
            const COLORREF pixel = GetPixel(dc, x, y);
            red = GetRValue(pixel) >= 150 && GetGValue(pixel) <= 60 && GetBValue(pixel) <= 60;
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return red;
}

TEST_F(PlayerSoundSettingsTest, TheMuteButtonShowsTheSilencedSpeakerWhileMuted)
{
    CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
    ASSERT_TRUE(player.Create(IDD_MMPLAYER));
    player.SetFileName("C:\\media\\clip.avi", TRUE);
    HWND mute = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_MUTE);
    ASSERT_TRUE(IsWindowEnabled(mute));
    const bool sounding = ShowsRed(mute);
    player.SetMute(TRUE);
    const bool muted = ShowsRed(mute);
    player.SetMute(FALSE);
    const bool soundingAgain = ShowsRed(mute);
    EXPECT_FALSE(sounding);
    EXPECT_TRUE(muted);
    EXPECT_FALSE(soundingAgain);
    player.DestroyWindow();
}

// The columns of the slider's client area that its thumb covers on the screen, found by the dark
// shadow of the thumb's raised edge (its bottom line spans the thumb's width); {-1, -1} when no
// thumb shows.
std::pair<int, int> ThumbOnScreen(HWND slider)
{
    RECT client = {};
    GetClientRect(slider, &client);
    const std::vector<DWORD> shown = ClientPixels(slider, true);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const DWORD wanted = (GetRValue(dark) << 16) | (GetGValue(dark) << 8) | GetBValue(dark);
    std::pair<int, int> span(-1, -1);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        if (shown[i] != wanted)
            continue;
        const int x = static_cast<int>(i % static_cast<size_t>(client.right));
        span.first = span.first < 0 || x < span.first ? x : span.first;
        span.second = x > span.second ? x : span.second;
    }
    return span;
}

// At full volume, half way down and at the quietest, whether the medium opens at that volume or a
// caller sets it afterwards, the thumb shows at its place along the channel: the slider runs from
// -40 dB at the left end to 0 dB at the right.
TEST_F(PlayerSoundSettingsTest, TheVolumeThumbShowsWhereTheVolumeStands)
{
    const struct
    {
        const char* what;
        long opened; // the control's volume when the medium opens
        int set;     // then set through the dialog; 1 for none
        int expected;
    } cases[] = {
        {"opened at full volume", 0, 1, 0},        {"opened half way down", -2000, 1, -20},
        {"opened at the quietest", -4000, 1, -40}, {"set to full volume", -2000, 0, 0},
        {"set half way down", 0, -20, -20},        {"set to the quietest", 0, -40, -40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        control.volume = c.opened;
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        player.ShowWindow(SW_SHOWNORMAL);
        player.SetFileName("C:\\media\\clip.avi", TRUE);
        if (c.set <= 0)
            player.SetVolume(c.set);
        HWND volume = GetDlgItem(player.m_hWnd, IDC_MMPLAYER_VOLUME);
        SetFocus(player.m_hWnd);
        EXPECT_EQ(c.expected, SendMessageA(volume, TBM_GETPOS, 0, 0));
        RECT channel = {};
        SendMessageA(volume, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        // The thumb travels inside the channel: its left edge from the channel's left end at
        // -40 dB to the channel's right end less its width at 0 dB.
        std::pair<int, int> thumb;
        int left = 0;
        const bool placed = WaitUntil(
            [&] {
                UpdateWindow(volume);
                thumb = ThumbOnScreen(volume);
                const int travel = channel.right - channel.left - (thumb.second - thumb.first + 1);
                left = channel.left + travel * (c.expected + 40) / 40;
                return thumb.first >= 0 && thumb.first >= left - 2 && thumb.first <= left + 2;
            },
            3000, true);
        EXPECT_TRUE(placed) << "the thumb shows over columns " << thumb.first << " to " << thumb.second
                            << "; its left edge belongs at " << left << " of the channel " << channel.left << " to "
                            << channel.right;
        player.DestroyWindow();
    }
}

} // namespace
