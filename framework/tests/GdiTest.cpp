/*
 * Runs the drawing wrappers against real GDI objects. One test copies a pixel between two bitmaps
 * held by memory contexts; the other reads a palette back and turns an image-list entry into an
 * icon.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CBitmap.h"
#include "CDC.h"
#include "CImageList.h"
#include "CPalette.h"

TEST(GdiTest, BlitBetweenMemoryContexts)
{
    HDC screen = ::GetDC(nullptr);
    CBitmap source, target;
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with that would have no colours.
    ASSERT_TRUE(source.CreateCompatibleBitmap(screen, 4, 4));
    ASSERT_TRUE(target.CreateCompatibleBitmap(screen, 8, 8));
    ::ReleaseDC(nullptr, screen);

    CDC sourceDC, targetDC;
    ASSERT_TRUE(sourceDC.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(targetDC.CreateCompatibleDC(nullptr));
    HGDIOBJ oldSource = sourceDC.SelectObject(source.GetSafeHandle());
    HGDIOBJ oldTarget = targetDC.SelectObject(target.GetSafeHandle());
    ::SetPixel(sourceDC, 1, 1, RGB(255, 0, 0));
    EXPECT_TRUE(targetDC.BitBlt(0, 0, 4, 4, &sourceDC, 0, 0, SRCCOPY));
    EXPECT_EQ(RGB(255, 0, 0), targetDC.GetPixel(1, 1));
    int previous = targetDC.SetStretchBltMode(COLORONCOLOR);
    EXPECT_EQ(COLORONCOLOR, targetDC.GetStretchBltMode());
    targetDC.SetStretchBltMode(previous);
    // The old bitmaps go back in first: GDI does not delete a bitmap that is still selected into a
    // context, and the target is deleted below.
    sourceDC.SelectObject(oldSource);
    targetDC.SelectObject(oldTarget);

    BITMAP info;
    ASSERT_EQ(static_cast<int>(sizeof(info)), target.GetBitmap(&info));
    EXPECT_EQ(8, info.bmWidth);
    EXPECT_TRUE(target.DeleteObject());
    EXPECT_EQ(nullptr, target.GetSafeHandle());
}

TEST(GdiTest, PaletteAndImageList)
{
    // LOGPALETTE already contains one entry, so room for one more makes the two used here.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 2;
    logical->palPalEntry[0] = {1, 2, 3, 0};
    logical->palPalEntry[1] = {4, 5, 6, 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(logical));
    EXPECT_EQ(2, palette.GetEntryCount());
    PALETTEENTRY entry;
    // Asks for one entry starting at index 1, so the second colour comes back, with green 5.
    EXPECT_EQ(1u, palette.GetPaletteEntries(1, 1, &entry));
    EXPECT_EQ(5, entry.peGreen);

    HDC screen = ::GetDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen, 16, 16));
    ::ReleaseDC(nullptr, screen);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    // The bitmap is exactly one image wide, so one image is added, at index 0; pixels of the given
    // colour become transparent.
    EXPECT_EQ(0, images.Add(&bitmap, RGB(255, 0, 255)));
    EXPECT_EQ(1, images.GetImageCount());
    // The icon is a new object that belongs to the caller, hence the DestroyIcon.
    HICON icon = images.ExtractIcon(0);
    EXPECT_NE(nullptr, icon);
    ::DestroyIcon(icon);
}
