/*
 * Exercises a bitmap through its stored form, its creation and its drawing, then the picture
 * helpers that make an icon from a resource and fill the built-in palettes. Store and Load pass a
 * bitmap through an archive over a memory file, while Record builds the same layout by hand, so
 * that written bytes can be compared and damaged ones fed in. The drawing tests select a canvas
 * into a memory device context and read single pixels back. They need GDI, and some need the
 * bitmap resource kTestBitmapId.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CVxMemMappedRGBBmp.h"
#include "VxPictureFunctions.h"

namespace {
const UINT kTestBitmapId = 101; // 4 x 2: top row red, green, white, black; bottom row blue, blue, magenta, magenta

typedef std::vector<BYTE> Bytes;

// The archive buffers what it writes, so it is closed before the length is taken; otherwise the
// last bytes could still be missing from the file. Writing leaves the position at the end, hence
// the seek before reading.
Bytes Store(CVxMemMappedRGBBmp& bitmap)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    bitmap.Serialize(ar);
    ar.Close();
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The memory file works on the given buffer without copying it. Taking bytes by value gives it a
// block of its own, which outlives both the file and the archive.
void Load(CVxMemMappedRGBBmp& bitmap, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    bitmap.Serialize(ar);
}

Bytes Record(DWORD width, DWORD height, DWORD count, size_t pixelBytes)
{
    Bytes bytes;
    for (DWORD value : {width, height, count})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    bytes.resize(bytes.size() + pixelBytes, 0x5A);
    return bytes;
}

// An accepted record gives -1, which matches no cause the callers expect, so a record that should
// have been refused fails their comparison.
int LoadFailureCause(const Bytes& bytes)
{
    CVxMemMappedRGBBmp bitmap;
    try
    {
        Load(bitmap, bytes);
    }
    catch (CArchiveException* e)
    {
        int cause = e->m_cause;
        e->Delete();
        EXPECT_TRUE(bitmap.IsEmpty());
        return cause;
    }
    return -1;
}

// A 3 x 2 picture: pixel (x, y) in row y from the bottom is (blue, green, red) = (x, y, 200).
Bytes Pattern3x2()
{
    // A row's 9 colour bytes are padded to 12. The 0xEE fill survives in the last three bytes of a
    // row, so the round trip also shows whether padding is kept. Pixel (2, 1) starts at 1 * 12 + 2
    // * 3 = 18.
    Bytes pixels(24, 0xEE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            pixels[static_cast<size_t>(y * 12 + x * 3)] = static_cast<BYTE>(x);
            pixels[static_cast<size_t>(y * 12 + x * 3 + 1)] = static_cast<BYTE>(y);
            pixels[static_cast<size_t>(y * 12 + x * 3 + 2)] = 200;
        }
    return pixels;
}
} // namespace

TEST(BitmapTest, EmptyBitmapStoresTwelveZeroBytes)
{
    CVxMemMappedRGBBmp bitmap;
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(Bytes(12, 0), Store(bitmap));
    CVxMemMappedRGBBmp loaded;
    // The target starts with a picture, so being empty afterwards shows that loading an empty
    // record drops the earlier contents.
    ASSERT_TRUE(loaded.Create(2, 2, nullptr, 0));
    Load(loaded, Bytes(12, 0));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(BitmapTest, RecordRoundTripsWithItsPixels)
{
    Bytes pixels = Pattern3x2();
    CVxMemMappedRGBBmp bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, pixels.data(), 24));
    EXPECT_EQ(CSize(3, 2), bitmap.GetSize());
    EXPECT_EQ(24, bitmap.GetByteCount());
    Bytes record = Store(bitmap);
    ASSERT_EQ(36u, record.size());
    EXPECT_EQ(Record(3, 2, 24, 0), Bytes(record.begin(), record.begin() + 12));
    EXPECT_EQ(pixels, Bytes(record.begin() + 12, record.end()));

    CVxMemMappedRGBBmp loaded;
    Load(loaded, record);
    ASSERT_FALSE(loaded.IsEmpty());
    EXPECT_EQ(CSize(3, 2), loaded.GetSize());
    EXPECT_EQ(pixels, Bytes(loaded.GetPixels(), loaded.GetPixels() + 24));

    // Read back through GDI: bottom-up rows, so pixel (2, 0) from the bottom is (2, 1) from the top.
    HDC screen = ::GetDC(nullptr);
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    // The canvas is made to match the screen: a fresh memory device context holds a monochrome
    // bitmap, and a canvas compatible with that would lose the colours.
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(screen, 8, 8));
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = target.SelectObject(canvas.GetSafeHandle());
    loaded.Draw(&target, nullptr, nullptr);
    // Pixels are stored blue first while RGB takes red first, so (x, y) from the bottom reads back
    // as RGB(200, y, x). The top left corner is (0, 1) from the bottom and gives RGB(200, 1, 0).
    EXPECT_EQ(RGB(200, 0, 2), target.GetPixel(2, 1));
    EXPECT_EQ(RGB(200, 1, 0), target.GetPixel(0, 0));
    // canvas is destroyed before target here, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    target.SelectObject(old);
}

TEST(BitmapTest, DrawCopiesOrStretches)
{
    CVxMemMappedRGBBmp bitmap;
    bitmap.LoadBitmap(kTestBitmapId);
    ASSERT_FALSE(bitmap.IsEmpty());
    EXPECT_EQ(CSize(4, 2), bitmap.GetSize());
    // A bitmap loaded from a resource offers no pixel pointer, unlike one made by Create or read
    // from a record.
    EXPECT_EQ(nullptr, bitmap.GetPixels());

    HDC screen = ::GetDC(nullptr);
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(screen, 16, 16));
    ::ReleaseDC(nullptr, screen);
    CDC target;
    target.CreateCompatibleDC(nullptr);
    HGDIOBJ old = target.SelectObject(canvas.GetSafeHandle());
    // Set to something other than the default mode, so that the check after the stretch can tell
    // whether Draw put it back.
    target.SetStretchBltMode(HALFTONE);

    CRect source(0, 0, 2, 1);
    CRect place(5, 5, 7, 6);
    // Source and place are both 2 x 1, so this is the unscaled case: the top row's red and green
    // land at (5, 5) and (6, 5).
    bitmap.Draw(&target, &place, &source);
    EXPECT_EQ(RGB(255, 0, 0), target.GetPixel(5, 5));
    EXPECT_EQ(RGB(0, 255, 0), target.GetPixel(6, 5));

    CRect wide(0, 8, 8, 12); // twice as wide and as high: each pixel doubled
    bitmap.Draw(&target, &wide, nullptr);
    // At double size, target (x, y) shows source (x / 2, (y - 8) / 2): (1, 8) comes from the red
    // pixel 0, (2, 9) from the green pixel 1 and (5, 8) from the white pixel 2.
    EXPECT_EQ(RGB(255, 0, 0), target.GetPixel(1, 8));
    EXPECT_EQ(RGB(0, 255, 0), target.GetPixel(2, 9));
    EXPECT_EQ(RGB(255, 255, 255), target.GetPixel(5, 8));
    EXPECT_EQ(HALFTONE, target.GetStretchBltMode()); // restored after the stretch
    target.SelectObject(old);

    bitmap.Draw(nullptr, nullptr, nullptr); // no device context: nothing
    bitmap.ReleaseBitmap();
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(Bytes(12, 0), Store(bitmap));
    EXPECT_THROW(bitmap.LoadBitmap(9999), CVxException);
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(BitmapTest, CreateRefusesCountsBeyondThePixelBlock)
{
    // The buffer really holds 25 bytes, so the refusal of that count rests on the 24-byte block
    // and not on a short source.
    Bytes pixels(25, 1);
    CVxMemMappedRGBBmp bitmap;
    EXPECT_FALSE(bitmap.Create(3, 2, pixels.data(), 25));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(bitmap.Create(0, 2, pixels.data(), 0));
    EXPECT_FALSE(bitmap.Create(3, -1, pixels.data(), 0));
    EXPECT_FALSE(bitmap.Create(0x7FFFFFFF, 0x7FFFFFFF, nullptr, 0));
    EXPECT_TRUE(bitmap.IsEmpty());
    // A partial count copies that much and leaves the rest zero.
    ASSERT_TRUE(bitmap.Create(3, 2, pixels.data(), 12));
    // Byte 11 is the last one copied and byte 12 the first one left at zero.
    EXPECT_EQ(1, bitmap.GetPixels()[11]);
    EXPECT_EQ(0, bitmap.GetPixels()[12]);
}

TEST(BitmapTest, CorruptRecordsAreRefusedWithTheArchiveException)
{
    EXPECT_EQ(CArchiveException::badSchema, LoadFailureCause(Record(3, 2, 25, 25)));           // count > block
    EXPECT_EQ(CArchiveException::badSchema, LoadFailureCause(Record(0x10000, 0x10000, 0, 0))); // row x height > 32 bits
    EXPECT_EQ(CArchiveException::badSchema, LoadFailureCause(Record(0x80000000u, 1, 0, 0)));   // not a positive width
    EXPECT_EQ(CArchiveException::badSchema, LoadFailureCause(Record(0, 0, 4, 4)));             // empty with pixels
    EXPECT_EQ(CArchiveException::endOfFile, LoadFailureCause(Record(3, 2, 24, 10)));           // pixels cut short
    EXPECT_EQ(CArchiveException::endOfFile, LoadFailureCause(Bytes(7, 0)));                    // header cut short
    // 3 GiB of pixels promised by a 12-byte record: refused before the block is made.
    EXPECT_EQ(CArchiveException::endOfFile, LoadFailureCause(Record(0x7FFF, 0x7FFF, 98304u * 0x7FFF, 0)));
    // A smaller count than the block is accepted; the rest of the block stays zero.
    CVxMemMappedRGBBmp bitmap;
    Load(bitmap, Record(3, 2, 12, 12));
    EXPECT_EQ(0x5A, bitmap.GetPixels()[11]);
    EXPECT_EQ(0, bitmap.GetPixels()[12]);
}

TEST(BitmapTest, IconFromBitmapResource)
{
    HICON icon = CreateIconFromBitmap(kTestBitmapId, 2, 2, RGB(255, 0, 255));
    ASSERT_NE(nullptr, icon);
    ICONINFO info;
    // GetIconInfo hands the caller copies of both bitmaps, so they are deleted here along with the
    // icon.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour;
    ::GetObjectA(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(2, colour.bmWidth);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
    EXPECT_EQ(nullptr, CreateIconFromBitmap(9999, 2, 2, 0));
}

TEST(BitmapTest, BuiltInPalettes)
{
    const int sizes[5] = {216, 253, 256, 256, 256};
    for (int number = 0; number < 5; ++number)
    {
        CPalette palette;
        ASSERT_TRUE(CreateBuiltInPalette(number, palette)) << number;
        EXPECT_EQ(sizes[number], palette.GetEntryCount());
    }
    CPalette thumbnails;
    ASSERT_TRUE(CreateBuiltInPalette(2, thumbnails));
    PALETTEENTRY entries[256];
    ASSERT_EQ(256u, thumbnails.GetPaletteEntries(0, 256, entries));
    // Leaves out peFlags, so entries are compared by colour alone.
    auto rgb = [](const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); };
    EXPECT_EQ(RGB(0, 0, 0), rgb(entries[0]));
    EXPECT_EQ(RGB(255, 255, 255), rgb(entries[215]));
    // 173 is 36 * 4 + 6 * 4 + 5, which the cube formula would make (204, 204, 255). The palette
    // holds 201 for green in this entry, and a change to a computed value would fail here.
    EXPECT_EQ(RGB(204, 201, 255), rgb(entries[173]));
    EXPECT_EQ(RGB(0, 51, 102), rgb(entries[8]));   // 36r + 6g + b with r 0, g 1, b 2
    EXPECT_EQ(RGB(13, 13, 13), rgb(entries[217])); // 255 * 1 / 19
    // The grey steps start at entry 216, so 235 is step 19 of 19, full white.
    EXPECT_EQ(RGB(255, 255, 255), rgb(entries[235]));
    EXPECT_EQ(rgb(entries[199]), rgb(entries[236]));
    EXPECT_EQ(RGB(255, 0, 255), rgb(entries[253]));
    EXPECT_EQ(RGB(0, 255, 255), rgb(entries[254]));

    CPalette cube;
    ASSERT_TRUE(CreateBuiltInPalette(0, cube));
    cube.GetPaletteEntries(0, 216, entries);
    // Palette 0 runs the cube backwards, from white to black. Entry 36 * 4 + 6 * 3 + 2 has red 255
    // - 204, green 255 - 153 and blue 255 - 102, which is (51, 102, 153).
    EXPECT_EQ(RGB(255, 255, 255), rgb(entries[0]));
    EXPECT_EQ(RGB(0, 0, 0), rgb(entries[215]));
    EXPECT_EQ(RGB(51, 102, 153), rgb(entries[36 * 4 + 6 * 3 + 2]));

    CPalette none;
    EXPECT_FALSE(CreateBuiltInPalette(5, none));
    EXPECT_EQ(nullptr, none.GetSafeHandle());
}
