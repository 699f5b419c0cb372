// The application's per-user profile under its registry key.
#include <gtest/gtest.h>

#include "CWinApp.h"

namespace {

TEST(Profile, ValuesRoundTripUnderTheApplicationKey)
{
    CWinApp* app = AfxGetApp();
    app->SetRegistryKey("Kova Profile Test");
    EXPECT_TRUE(app->WriteProfileInt("Section", "Number", -5));
    EXPECT_TRUE(app->WriteProfileString("Section", "Text", "value"));
    // The zero in the middle shows that the stored length, not a terminator, decides how much
    // comes back.
    const BYTE bytes[] = {1, 2, 3, 0, 255};
    EXPECT_TRUE(app->WriteProfileBinary("Section", "Data", bytes, sizeof bytes));

    // The getter answers an unsigned value, so -5 returns as 4294967291; the default 9 would
    // appear only if the value were missing.
    EXPECT_EQ(static_cast<UINT>(-5), app->GetProfileInt("Section", "Number", 9));
    EXPECT_EQ(9u, app->GetProfileInt("Section", "Missing", 9));
    EXPECT_STREQ("value", app->GetProfileString("Section", "Text"));
    EXPECT_STREQ("fallback", app->GetProfileString("Section", "Missing", "fallback"));
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app->GetProfileBinary("Section", "Data", &data, &size));
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + sizeof bytes), std::vector<BYTE>(data, data + size));
    // The getter allocates the buffer and the caller owns it.
    delete[] data;

    HKEY key = nullptr;
    // The path is built from the registry key, the name TestApp gives to CWinApp, and the section.
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kova Profile Test\\KfwUiTest\\Section", 0, KEY_READ, &key));
    ::RegCloseKey(key);

    // A null text removes the value, so the next read falls back to its default.
    EXPECT_TRUE(app->WriteProfileString("Section", "Text", nullptr));
    EXPECT_STREQ("gone", app->GetProfileString("Section", "Text", "gone"));
    EXPECT_EQ(ERROR_SUCCESS, ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kova Profile Test"));
}

} // namespace
