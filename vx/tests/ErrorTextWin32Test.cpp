#include <gtest/gtest.h>

#include <objbase.h>

#include "CVxCoInitializer.h"
#include "CVxHRFailedException.h"
#include "VxErrorTexts.h"

TEST(ErrorTextWin32Test, SystemTextsAreTrimmed)
{
    CString raw = GetSystemMessageText(E_OUTOFMEMORY);
    ASSERT_FALSE(raw.IsEmpty());
    CString text = GetHResultText(E_OUTOFMEMORY);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_STREQ(CString(raw).Trim(), text);
    EXPECT_NE('\n', text[text.GetLength() - 1]);
    EXPECT_NE(' ', text[0]);

    CVxHRFailedException failed(E_FAIL);
    EXPECT_EQ(E_FAIL, failed.GetHResult());
    EXPECT_STREQ(CString(GetSystemMessageText(E_FAIL)).Trim(), failed.GetText());
    EXPECT_STRNE("", failed.GetText());
}

TEST(ErrorTextWin32Test, TextsWithInsertsAreKeptAsTheyStand)
{
    // ERROR_WRONG_DISK carries inserts (%2, %3, %1): formatting without
    // arguments must neither fail nor read any.
    CString text = GetHResultText(HRESULT_FROM_WIN32(ERROR_WRONG_DISK));
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_STRNE("Unknown error occurred.", text);
}

TEST(ErrorTextWin32Test, CoInitializerBalancesItsOwnInitialisation)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        CVxCoInitializer nested;
        EXPECT_EQ(S_FALSE, nested.GetInitResult());
    }
    // COM is still initialised for the outer owner: a second initialisation says so.
    HRESULT again = ::CoInitialize(nullptr);
    EXPECT_EQ(S_FALSE, again);
    ::CoUninitialize();
    ::CoUninitialize();

    {
        CVxCoInitializer own;
        EXPECT_EQ(S_OK, own.GetInitResult());
    }
    HRESULT fresh = ::CoInitialize(nullptr);
    EXPECT_EQ(S_OK, fresh); // the object's destructor ended its initialisation
    ::CoUninitialize();
}
