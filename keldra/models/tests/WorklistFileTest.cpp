// The worklist's portable rules: the extension a worklist item's name gets, the worklist file's
// bytes and its refusals, and the letter-case-blind path index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CKeldraWorklistPathIndex.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "KeldraItemNames.h"
#include "KeldraWorklistFile.h"

namespace {

struct ExtensionCase
{
    const char* name;
    const char* defaultExtension;
    const char* expected;
};

TEST(WorklistItemNameTest, FixExtensionKeepsRecordableExtensionsAndReplacesOthers)
{
    const ExtensionCase cases[] = {
        {"take1.txt", "", "take1.avi"},    // not recordable: the AVI row's extension
        {"take1.AvI", "", "take1.AvI"},    // recordable whatever the letter case, left as typed
        {"take1.asf", "", "take1.asf"},    // the other format's extension
        {"take1", "", "take1.avi"},        // none: appended
        {"take1.", "", "take1.avi"},       // a final dot is no extension, and is not doubled
        {"take1.txt", "asf", "take1.asf"}, // a default of the caller's
        {"take1.mov", "wmv", "take1.wmv"}, // the default is used as given, recordable or not
        {"take1.avi", "asf", "take1.avi"}, // a recordable name ignores the default
        {"v1.2.take", "", "v1.2.avi"},     // only the text after the last dot is the extension
    };
    for (const ExtensionCase& c : cases)
    {
        CString name(c.name);
        KeldraFixExtension(name, CString(c.defaultExtension));
        EXPECT_STREQ(static_cast<LPCTSTR>(name), c.expected) << c.name << " with '" << c.defaultExtension << "'";
    }
}

std::vector<BYTE> Stored(BOOL addCapturedFiles, const std::vector<std::pair<const char*, const char*>>& entries)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, addCapturedFiles, static_cast<int>(entries.size()));
        for (const auto& entry : entries)
        {
            KeldraStoreWorklistEntry(ar, CString(entry.first), CString(entry.second));
        }
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::vector<BYTE> Bytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

TEST(WorklistFileTest, EmptyWorklistIsThirtyThreeBytes)
{
    const std::vector<BYTE> expected = Bytes(std::string("\x18KOVA SCENECRAFT WORKLIST\x01\0\0\0\0\0\0\0", 33));
    EXPECT_EQ(Stored(TRUE, {}), expected);
    std::vector<BYTE> off = expected;
    off[25] = 0;
    EXPECT_EQ(Stored(FALSE, {}), off);
    EXPECT_STREQ(WorklistFileExtension, "mcw");
}

TEST(WorklistFileTest, EntriesFollowAsFolderThenName)
{
    const std::vector<BYTE> bytes = Stored(FALSE, {{"C:\\rec", "a.avi"}, {"", "b.asf"}});
    const std::vector<BYTE> expected = Bytes(std::string("\x18KOVA SCENECRAFT WORKLIST\0\0\0\0\x02\0\0\0"
                                                         "\x06"
                                                         "C:\\rec\x05"
                                                         "a.avi\x00\x05"
                                                         "b.asf",
                                                         33 + 7 + 6 + 1 + 6));
    EXPECT_EQ(bytes, expected);

    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    const KeldraWorklistHeader header = KeldraLoadWorklistHeader(ar);
    EXPECT_FALSE(header.addCapturedFiles);
    ASSERT_EQ(header.count, 2);
    CString folder;
    CString name;
    KeldraLoadWorklistEntry(ar, folder, name);
    EXPECT_STREQ(static_cast<LPCTSTR>(folder), "C:\\rec");
    EXPECT_STREQ(static_cast<LPCTSTR>(name), "a.avi");
    KeldraLoadWorklistEntry(ar, folder, name);
    EXPECT_STREQ(static_cast<LPCTSTR>(folder), "");
    EXPECT_STREQ(static_cast<LPCTSTR>(name), "b.asf");
}

// What reading the header does with the bytes: "ok", "refused" (CVxException) or "cut" (the
// archive's end-of-file exception).
std::string ReadHeader(std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try
    {
        KeldraLoadWorklistHeader(ar);
        return "ok";
    }
    catch (const CVxException& e)
    {
        return std::string("refused") + e.GetText();
    }
    catch (CArchiveException* e)
    {
        e->Delete();
        return "cut";
    }
}

TEST(WorklistFileTest, HeaderIsRefusedUnlessItsSignatureIsExact)
{
    const std::string good("\x18KOVA SCENECRAFT WORKLIST\x01\0\0\0\0\0\0\0", 33);
    EXPECT_EQ(ReadHeader(Bytes(good)), "ok");

    std::string lower = good;
    lower[1] = 'k';
    EXPECT_EQ(ReadHeader(Bytes(lower)), "refused") << "the signature's letter case counts";

    // The signature and then a zero byte and more, as one longer string.
    std::string longer = std::string("\x1A", 1) + "KOVA SCENECRAFT WORKLIST" + std::string("\0x", 2) + good.substr(25);
    EXPECT_EQ(ReadHeader(Bytes(longer)), "refused");

    EXPECT_EQ(ReadHeader(Bytes(good.substr(0, 29))), "cut") << "no count";
    EXPECT_EQ(ReadHeader(Bytes(good.substr(0, 10))), "cut");
}

TEST(WorklistPathIndexTest, FindsPathsWithoutRegardToLetterCase)
{
    int a = 0;
    int b = 0;
    CKeldraWorklistPathIndex index;
    index.Set(&a, "C:\\Rec\\Take1.avi");
    index.Set(&b, "C:\\Rec\\take2.avi");
    EXPECT_EQ(index.Find("c:\\rec\\TAKE1.AVI"), std::vector<const void*>{&a});
    EXPECT_TRUE(index.Find("C:\\Rec\\Take3.avi").empty());

    // Filed again under a new path: the old one no longer finds it.
    index.Set(&a, "C:\\Rec\\Take3.avi");
    EXPECT_TRUE(index.Find("C:\\Rec\\Take1.avi").empty());
    EXPECT_EQ(index.Find("c:\\rec\\take3.avi"), std::vector<const void*>{&a});
    EXPECT_EQ(index.GetCount(), 2u);

    // Two items under one path are both found; removing one leaves the other.
    index.Set(&b, "C:\\REC\\TAKE3.AVI");
    EXPECT_EQ(index.Find("C:\\Rec\\Take3.avi").size(), 2u);
    index.Remove(&a);
    EXPECT_EQ(index.Find("C:\\Rec\\Take3.avi"), std::vector<const void*>{&b});
    index.Remove(&a);
    index.Clear();
    EXPECT_TRUE(index.Find("C:\\Rec\\Take3.avi").empty());
    EXPECT_EQ(index.GetCount(), 0u);
}

} // namespace
