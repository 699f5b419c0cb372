// The COM string holder and the HRESULT check: texts survive the trip through a BSTR in the ANSI
// code page (lengths counted, not terminated), a received string replaces and frees what was held,
// and only failure codes throw, carrying their code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CVxBstr.h"
#include "CVxHRFailedException.h"
#include "VxHResult.h"

namespace {

TEST(ComHelpersWin32Test, TextsRoundTripThroughTheWideString)
{
    const struct
    {
        std::string text;
        UINT wideLength;
    } cases[] = {
        {"", 0},
        {"C:\\media\\clip.avi", 17},
        {"http://host/a b?c=%20", 21},
        {std::string("one\0two", 7), 7}, // a length, not a terminator, ends the text
    };
    for (const auto& c : cases)
    {
        CString text(c.text.data(), static_cast<int>(c.text.size()));
        CVxBstr wide(text);
        ASSERT_NE(nullptr, wide.Get()) << c.text;
        EXPECT_EQ(c.wideLength, SysStringLen(wide.Get())) << c.text;
        const CString back = wide.ToString();
        EXPECT_EQ(c.text, std::string(static_cast<const char*>(back), static_cast<size_t>(back.GetLength()))) << c.text;
    }
}

TEST(ComHelpersWin32Test, AReceivedStringReplacesTheHeldOne)
{
    CVxBstr holder(CString("first"));
    EXPECT_EQ("", std::string(CVxBstr().ToString()));
    BSTR* slot = holder.Receive();
    EXPECT_EQ(nullptr, *slot);
    EXPECT_EQ("", std::string(holder.ToString()));
    *slot = SysAllocString(L"second");
    EXPECT_EQ("second", std::string(holder.ToString()));
}

TEST(ComHelpersWin32Test, OnlyFailuresThrowAndCarryTheirCode)
{
    const struct
    {
        HRESULT hr;
        bool throws;
    } cases[] = {
        {S_OK, false},
        {S_FALSE, false},
        {static_cast<HRESULT>(0x00040237), false}, // a success code with a facility
        {E_FAIL, true},
        {static_cast<HRESULT>(0x80040218), true},
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), true},
    };
    for (const auto& c : cases)
    {
        HRESULT carried = S_OK;
        bool thrown = false;
        try
        {
            VxCheck(c.hr);
        }
        catch (const CVxHRFailedException& error)
        {
            thrown = true;
            carried = error.GetHResult();
        }
        EXPECT_EQ(c.throws, thrown) << std::hex << c.hr;
        EXPECT_EQ(c.throws ? c.hr : S_OK, carried) << std::hex << c.hr;
    }
    EXPECT_EQ(VARIANT_TRUE, VxVariantBool(TRUE));
    EXPECT_EQ(VARIANT_TRUE, VxVariantBool(7));
    EXPECT_EQ(VARIANT_FALSE, VxVariantBool(FALSE));
}

} // namespace
