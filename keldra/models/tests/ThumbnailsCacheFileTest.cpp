// The thumbnail cache file written and read with real bitmaps: the bytes of an appended record,
// the picture read back through the index, and appends that must write nothing.
#include <gtest/gtest.h>

#include <vector>

#include "CFile.h"
#include "CKeldraThumbnailsCache.h"
#include "CVxMemMappedRGBBmp.h"
#include "CacheFileBuilder.h"
#include "CacheFileFolder.h"
#include "KeldraThumbnailsCacheFile.h"

namespace {
const char kVideo[] = "C:\\Takes\\take1.avi";
const LONGLONG kTime = 1760000000;
// A 3 x 2 picture: two rows of 9 pixel bytes, each padded to 12.
const int kPixelBytes = 24;

RefPtr<CVxMemMappedRGBBmp> Picture()
{
    std::vector<BYTE> pixels(kPixelBytes);
    for (int i = 0; i < kPixelBytes; ++i)
    {
        pixels[i] = static_cast<BYTE>(i);
    }
    RefPtr<CVxMemMappedRGBBmp> bitmap(new CVxMemMappedRGBBmp);
    EXPECT_TRUE(bitmap->Create(3, 2, pixels.data(), 0));
    return bitmap;
}

TEST(ThumbnailsCacheFile, AppendedRecordHasTheFileLayoutAndReadsBack)
{
    CacheFileFolder folder;
    {
        CKeldraThumbnailsCache cache;
        ASSERT_TRUE(cache.Open(folder.Folder().c_str(), 2));
        cache.Append(kVideo, CTime(kTime), Picture());
    }
    CacheFileBuilder expected(kKeldraCacheSignature, folder.Folder());
    const size_t record = expected.AddRecord(kVideo, kTime, 3, 2);
    ASSERT_EQ(expected.Bytes(), folder.Read());

    CKeldraThumbnailsCache cache;
    ASSERT_TRUE(cache.Open(folder.Folder().c_str(), 1));
    ULONGLONG offset = 0;
    ASSERT_TRUE(cache.GetIndex().Lookup("c:\\takes\\TAKE1.avi", CTime(kTime), offset));
    EXPECT_EQ(record, offset);
    RefPtr<CVxMemMappedRGBBmp> read(new CVxMemMappedRGBBmp);
    cache.Read(offset, read);
    ASSERT_FALSE(read->IsEmpty());
    EXPECT_EQ(CSize(3, 2), read->GetSize());
    RefPtr<CVxMemMappedRGBBmp> original = Picture();
    EXPECT_EQ(std::vector<BYTE>(original->GetPixels(), original->GetPixels() + kPixelBytes),
              std::vector<BYTE>(read->GetPixels(), read->GetPixels() + kPixelBytes));
}

TEST(ThumbnailsCacheFile, AppendsThatCannotWriteLeaveTheFileAsItWas)
{
    CacheFileFolder folder;
    CacheFileBuilder file(kKeldraCacheSignature, folder.Folder());
    file.AddRecord(kVideo, kTime, 3, 2);
    folder.Write(file.Bytes());

    CKeldraThumbnailsCache closed;
    closed.Append(kVideo, CTime(kTime), Picture());

    CKeldraThumbnailsCache reading;
    ASSERT_TRUE(reading.Open(folder.Folder().c_str(), 1));
    reading.Append("C:\\Takes\\take2.avi", CTime(kTime), Picture());
    // While it is open for reading, no other opener may write the file.
    CFile writer;
    EXPECT_FALSE(writer.Open(folder.File().c_str(), CFile::modeWrite | CFile::shareDenyNone));
    reading.Close();
    EXPECT_EQ(file.Bytes(), folder.Read());

    CKeldraThumbnailsCache writing;
    ASSERT_TRUE(writing.Open(folder.Folder().c_str(), 2));
    writing.Append(kVideo, CTime(kTime), RefPtr<CVxMemMappedRGBBmp>(new CVxMemMappedRGBBmp));
    writing.Append(kVideo, CTime(kTime), RefPtr<CVxMemMappedRGBBmp>());
    writing.Close();
    EXPECT_EQ(CacheFileBuilder(kKeldraCacheSignature, folder.Folder()).Bytes(), folder.Read());
}

TEST(ThumbnailsCacheFile, ReadOfABadRecordLeavesTheBitmapEmpty)
{
    CacheFileFolder folder;
    CacheFileBuilder file(kKeldraCacheSignature, folder.Folder());
    const size_t record = file.AddRecord(kVideo, kTime, 3, 2);
    folder.Write(file.Bytes());
    CKeldraThumbnailsCache cache;
    ASSERT_TRUE(cache.Open(folder.Folder().c_str(), 1));
    RefPtr<CVxMemMappedRGBBmp> bitmap = Picture();
    for (ULONGLONG offset :
         {static_cast<ULONGLONG>(record + 1), static_cast<ULONGLONG>(file.Size()), static_cast<ULONGLONG>(1) << 40})
    {
        cache.Read(offset, bitmap);
        EXPECT_TRUE(bitmap->IsEmpty()) << offset;
    }
}
} // namespace
