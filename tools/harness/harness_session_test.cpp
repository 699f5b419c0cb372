/*
 * Checks the session a test program runs in: screen size and depth, the unattended setting, window
 * creation, the registry, COM and sound input. The cases share no state, so they can run in any
 * order.
 */
#include <windows.h>
#include <mmsystem.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

TEST(HarnessSession, ScreenIsThePrivateXvfbDisplay)
{
    EXPECT_EQ(1280, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(1024, GetSystemMetrics(SM_CYSCREEN));
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    // Any depth of 24 bits or more counts as 24: 32 bits on 1 plane passes, while 16 gives 0 and
    // fails.
    EXPECT_EQ(24, GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) >= 24 ? 24 : 0);
    ReleaseDC(nullptr, screen);
}

TEST(HarnessSession, UnattendedSettingIsSet)
{
    const char* value = std::getenv("KOVA_UNATTENDED");
    ASSERT_NE(nullptr, value);
    EXPECT_STREQ("1", value);
}

TEST(HarnessSession, WindowsCanBeCreatedAndPainted)
{
    HWND wnd = CreateWindowExA(0, "STATIC", "harness", WS_POPUP | WS_VISIBLE, 10, 10, 64, 48, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, wnd);
    RECT rc{};
    ASSERT_TRUE(GetWindowRect(wnd, &rc));
    // A WS_POPUP window without a border style has no frame, so its outer width is the 64 asked
    // for.
    EXPECT_EQ(64, rc.right - rc.left);
    EXPECT_TRUE(DestroyWindow(wnd));
}

TEST(HarnessSession, RegistryAndComWork)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KovaHarnessTest", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD value = 42;
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExA(key, "Probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
    RegCloseKey(key);
    // The key is deleted so that the next run creates it afresh.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KovaHarnessTest"));
    CoUninitialize();
}

TEST(HarnessSession, SoundServerOffersACaptureDevice)
{
    // The session's null sink shows up as wave-in devices (its monitor among them).
    EXPECT_GE(waveInGetNumDevs(), 1u);
}
