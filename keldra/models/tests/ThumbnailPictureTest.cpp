// A thumbnail built from a grab's format block and frame bytes: only a usable size and whole rows
// make a picture; anything else is "Failed to generate thumbnail." with the bitmap left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CKeldraSafeArray.h"
#include "CVxException.h"
#include "CVxMemMappedRGBBmp.h"
#include "KeldraThumbnailPicture.h"
#include "RefPtr.h"

namespace {
// A VIDEOINFOHEADER is 88 bytes; its bitmap header's width and height lie at 52 and 56.
const ULONG kFormatBytes = 88;

void FillBytes(CKeldraSafeArray& holder, const std::vector<BYTE>& bytes)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    ASSERT_NE(nullptr, array);
    void* data = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SafeArrayAccessData(array, &data));
    if (!bytes.empty())
    {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    SafeArrayUnaccessData(array);
    VARIANT* variant = holder.Receive();
    V_VT(variant) = VT_ARRAY | VT_UI1;
    V_ARRAY(variant) = array;
}

std::vector<BYTE> Format(LONG width, LONG height, ULONG size = kFormatBytes)
{
    std::vector<BYTE> bytes(kFormatBytes);
    std::memcpy(&bytes[52], &width, sizeof(width));
    std::memcpy(&bytes[56], &height, sizeof(height));
    bytes.resize(size);
    return bytes;
}

std::vector<BYTE> Counting(size_t count)
{
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i)
    {
        bytes[i] = static_cast<BYTE>(i + 1);
    }
    return bytes;
}

TEST(ThumbnailPicture, OnlyAUsableSizeAndWholeRowsMakeAPicture)
{
    const struct
    {
        const char* name;
        bool hasFormat;
        std::vector<BYTE> format;
        size_t frameBytes;
        bool made;
    } cases[] = {
        {"no format", false, {}, 24, false},
        {"format cut before the height", true, Format(3, 2, 59), 24, false},
        {"width 0", true, Format(0, 2), 24, false},
        {"top-down height", true, Format(3, -2), 24, false},
        {"frame one byte short of its rows", true, Format(3, 2), 23, false},
        {"no frame", true, Format(3, 2), 0, false},
        {"whole rows", true, Format(3, 2), 24, true},
        {"more than the rows", true, Format(3, 2), 30, true},
    };
    for (const auto& c : cases)
    {
        CKeldraSafeArray format;
        if (c.hasFormat)
        {
            FillBytes(format, c.format);
        }
        CKeldraSafeArray bits;
        if (c.frameBytes > 0)
        {
            FillBytes(bits, Counting(c.frameBytes));
        }
        RefPtr<CVxMemMappedRGBBmp> bitmap(new CVxMemMappedRGBBmp);
        ASSERT_TRUE(bitmap->Create(1, 1, nullptr, 0));
        try
        {
            KeldraCreateThumbnail(format, bits, *bitmap);
            EXPECT_TRUE(c.made) << c.name;
            EXPECT_EQ(CSize(3, 2), bitmap->GetSize()) << c.name;
            const std::vector<BYTE> rows = Counting(24);
            EXPECT_EQ(rows, std::vector<BYTE>(bitmap->GetPixels(), bitmap->GetPixels() + rows.size())) << c.name;
        }
        catch (const CVxException& e)
        {
            EXPECT_FALSE(c.made) << c.name;
            EXPECT_STREQ("Failed to generate thumbnail.", e.GetText()) << c.name;
            EXPECT_EQ(CSize(1, 1), bitmap->GetSize()) << c.name;
        }
    }
}
} // namespace
