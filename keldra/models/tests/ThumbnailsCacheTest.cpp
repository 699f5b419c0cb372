// The thumbnail cache file as the reading side sees it: header checks, the index built by the
// walk, and files cut or damaged on purpose, which open or are refused without hanging.
#include <gtest/gtest.h>

#include "CKeldraThumbnailsCache.h"
#include "CacheFileBuilder.h"
#include "CacheFileFolder.h"
#include "KeldraThumbnailsCacheFile.h"

namespace {
const char kVideoA[] = "C:\\Takes\\take1.avi";
const char kVideoB[] = "C:\\Takes\\take2.avi";
const int64_t kTimeA = 1760000000;
const int64_t kTimeB = 1760000100;

CString Text(const std::string& text)
{
    return CString(text.c_str());
}

TEST(ThumbnailsCache, HeaderOnlyOpensWithAnEmptyIndex)
{
    CacheFileFolder folder;
    folder.Write(CacheFileBuilder(kKeldraCacheSignature, folder.Folder()).Bytes());
    CKeldraThumbnailsCache cache;
    ASSERT_TRUE(cache.Open(Text(folder.Folder()), 1));
    EXPECT_EQ(CKeldraThumbnailsCache::OpenedForReading, cache.GetState());
    EXPECT_EQ(0, cache.GetIndex().GetCount());
    EXPECT_STREQ(folder.File().c_str(), static_cast<LPCTSTR>(cache.GetFilePath()));
    cache.Close();
    EXPECT_EQ(CKeldraThumbnailsCache::Closed, cache.GetState());
    EXPECT_STREQ("", static_cast<LPCTSTR>(cache.GetFilePath()));
}

TEST(ThumbnailsCache, HeaderDecidesWhetherTheFileIsUsed)
{
    CacheFileFolder folder;
    std::string upper = folder.Folder();
    for (char& c : upper)
    {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    const struct
    {
        std::string signature;
        std::string storedFolder;
        std::string openedFolder;
        BOOL opens;
    } cases[] = {
        {kKeldraCacheSignature, upper, folder.Folder(), TRUE},
        {kKeldraCacheSignature, folder.Folder(), folder.Folder() + "\\", TRUE},
        {kKeldraCacheSignature, folder.Folder() + "-other", folder.Folder(), FALSE},
        {"VEXORA MM THUMBNAILS CACHE", folder.Folder(), folder.Folder(), FALSE},
        {"Vexora MM Thumbnails", folder.Folder(), folder.Folder(), FALSE},
    };
    for (const auto& c : cases)
    {
        CacheFileBuilder file(c.signature, c.storedFolder);
        file.AddRecord(kVideoA, kTimeA, 3, 2);
        folder.Write(file.Bytes());
        CKeldraThumbnailsCache cache;
        EXPECT_EQ(c.opens, cache.Open(Text(c.openedFolder), 1)) << c.signature << " " << c.storedFolder;
        EXPECT_EQ(c.opens ? 1 : 0, cache.GetIndex().GetCount());
        EXPECT_EQ(c.opens ? CKeldraThumbnailsCache::OpenedForReading : CKeldraThumbnailsCache::Closed,
                  cache.GetState());
    }
}

TEST(ThumbnailsCache, MissingFileAndUnknownModesAreRefused)
{
    CacheFileFolder folder;
    CKeldraThumbnailsCache cache;
    EXPECT_FALSE(cache.Open(Text(folder.Folder()), 1));
    folder.Write(CacheFileBuilder(kKeldraCacheSignature, folder.Folder()).Bytes());
    for (int mode : {0, 3, -1})
    {
        EXPECT_FALSE(cache.Open(Text(folder.Folder()), mode)) << mode;
        EXPECT_EQ(CKeldraThumbnailsCache::Closed, cache.GetState());
    }
}

TEST(ThumbnailsCache, RecordsAreFoundByPathInAnyCaseAndExactTime)
{
    CacheFileFolder folder;
    CacheFileBuilder file(kKeldraCacheSignature, folder.Folder());
    const size_t first = file.AddRecord(kVideoA, kTimeA, 3, 2);
    const size_t second = file.AddRecord(kVideoB, kTimeB, 4, 4);
    const size_t again = file.AddRecord("c:\\takes\\TAKE1.AVI", kTimeA, 2, 2);
    // A path longer than the first read of a record.
    const std::string longPath = "C:\\" + std::string(600, 'x') + ".avi";
    const size_t longRecord = file.AddRecord(longPath, kTimeB, 3, 2);
    file.AddRecord(kVideoB, kTimeA, 3, 2);
    folder.Write(file.Bytes());

    CKeldraThumbnailsCache cache;
    ASSERT_TRUE(cache.Open(Text(folder.Folder()), 1));
    EXPECT_EQ(4, cache.GetIndex().GetCount());
    ULONGLONG offset = 0;
    EXPECT_TRUE(cache.GetIndex().Lookup("C:\\TAKES\\take1.avi", CTime(kTimeA), offset));
    EXPECT_EQ(again, offset) << "the later record of a key wins over " << first;
    EXPECT_TRUE(cache.GetIndex().Lookup(kVideoB, CTime(kTimeB), offset));
    EXPECT_EQ(second, offset);
    EXPECT_TRUE(cache.GetIndex().Lookup(Text(longPath), CTime(kTimeB), offset));
    EXPECT_EQ(longRecord, offset);
    EXPECT_TRUE(cache.GetIndex().Lookup(kVideoB, CTime(kTimeA), offset)) << "the record after the long path";
    EXPECT_FALSE(cache.GetIndex().Lookup(kVideoB, CTime(kTimeB + 1), offset));
    EXPECT_FALSE(cache.GetIndex().Lookup("C:\\Takes\\take3.avi", CTime(kTimeA), offset));
}

TEST(ThumbnailsCache, FileCutInsideARecordHeaderIsNotUsed)
{
    CacheFileFolder folder;
    CacheFileBuilder whole(kKeldraCacheSignature, folder.Folder());
    whole.AddRecord(kVideoA, kTimeA, 3, 2);
    const size_t second = whole.AddRecord(kVideoB, kTimeB, 3, 2);
    const size_t nameStart = second + 16;
    const size_t timeStart = nameStart + 1 + sizeof(kVideoB) - 1;
    for (size_t cut : {second + 4, second + 12, nameStart + 1, nameStart + 5, timeStart, timeStart + 7})
    {
        CacheFileBuilder file = whole;
        file.Cut(cut);
        folder.Write(file.Bytes());
        CKeldraThumbnailsCache cache;
        EXPECT_FALSE(cache.Open(Text(folder.Folder()), 1)) << cut;
        EXPECT_EQ(0, cache.GetIndex().GetCount()) << cut;
        EXPECT_EQ(CKeldraThumbnailsCache::Closed, cache.GetState()) << cut;
    }
}

// The second of three records is damaged; the walk keeps the first and ends, or the file is
// refused, and never loops or reads outside the file.
TEST(ThumbnailsCache, DamagedRecordsEndTheWalkAndKeepWhatCameBefore)
{
    enum Damage
    {
        NextIsItsOwnOffset,
        NextIsZero,
        NextGoesBackwards,
        NextPastTheEnd,
        PictureNotAfterKey,
        PictureLeavesNoRoomForItsSizes,
        HugeNameLength,
    };
    const struct
    {
        Damage damage;
        BOOL opens;
        INT_PTR records;
    } cases[] = {
        {NextIsItsOwnOffset, TRUE, 1}, {NextIsZero, TRUE, 1},         {NextGoesBackwards, TRUE, 1},
        {NextPastTheEnd, TRUE, 1},     {PictureNotAfterKey, TRUE, 1}, {PictureLeavesNoRoomForItsSizes, TRUE, 1},
        {HugeNameLength, FALSE, 0},
    };
    CacheFileFolder folder;
    for (const auto& c : cases)
    {
        CacheFileBuilder file(kKeldraCacheSignature, folder.Folder());
        const size_t first = file.AddRecord(kVideoA, kTimeA, 3, 2);
        if (c.damage == HugeNameLength)
        {
            file.AddRecordWithNameLength(0x7FFFFFF0);
        }
        else
        {
            const size_t second = file.AddRecord(kVideoB, kTimeB, 3, 2);
            const size_t keyEnd = second + 16 + 1 + sizeof(kVideoB) - 1 + 8;
            file.AddRecord("C:\\Takes\\take3.avi", kTimeA, 3, 2);
            switch (c.damage)
            {
            case NextIsItsOwnOffset:
                file.SetU64(second, second);
                break;
            case NextIsZero:
                file.SetU64(second, 0);
                file.SetU64(second + 8, 0);
                break;
            case NextGoesBackwards:
                file.SetU64(second, first);
                break;
            case NextPastTheEnd:
                file.SetU64(second, file.Size() + 1);
                break;
            case PictureNotAfterKey:
                file.SetU64(second + 8, keyEnd + 1);
                break;
            case PictureLeavesNoRoomForItsSizes:
                file.SetU64(second, keyEnd + 11);
                break;
            case HugeNameLength:
                break;
            }
        }
        folder.Write(file.Bytes());
        CKeldraThumbnailsCache cache;
        EXPECT_EQ(c.opens, cache.Open(Text(folder.Folder()), 1)) << c.damage;
        EXPECT_EQ(c.records, cache.GetIndex().GetCount()) << c.damage;
        ULONGLONG offset = 0;
        EXPECT_EQ(c.opens, cache.GetIndex().Lookup(kVideoA, CTime(kTimeA), offset)) << c.damage;
    }
}

TEST(ThumbnailsCache, CreatingWritesTheHeaderOverAnOldFile)
{
    CacheFileFolder folder;
    CacheFileBuilder old(kKeldraCacheSignature, folder.Folder());
    old.AddRecord(kVideoA, kTimeA, 3, 2);
    folder.Write(old.Bytes());
    {
        CKeldraThumbnailsCache cache;
        ASSERT_TRUE(cache.Open(Text(folder.Folder() + "\\"), 2));
        EXPECT_EQ(CKeldraThumbnailsCache::CreatedForWriting, cache.GetState());
    }
    EXPECT_EQ(CacheFileBuilder(kKeldraCacheSignature, folder.Folder()).Bytes(), folder.Read());
}
} // namespace
