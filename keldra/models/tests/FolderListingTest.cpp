// A folder's listing answers for each name what the file system answers when asked for that one
// file: letter case aside, trailing dots and spaces dropped, a folder counted as an entry, with the
// write time the file's own status gives; a folder that is not there lists nothing.
#include <gtest/gtest.h>

#include "CFile.h"
#include "CKeldraFolderListing.h"
#include "WorklistTestSupport.h"

namespace {

TEST(FolderListing, AnswersEachNameAsTheFileSystemDoes)
{
    TestFolder folder("folder_listing");
    WriteFile(folder.File("Take 1.avi"), "one");
    WriteFile(folder.File("take 2.AVI"), "two");
    ASSERT_TRUE(::CreateDirectoryA(folder.File("Inner.avi"), nullptr));
    const CKeldraFolderListing listing(folder.Path());
    const struct
    {
        const char* name;
        bool there;
    } cases[] = {
        {"Take 1.avi", true},  {"TAKE 1.AVI", true},    {"take 2.avi", true},
        {"Take 1.avi.", true}, {"Take 1.avi ..", true}, {"inner.avi", true},
        {"Take 3.avi", false}, {"Take 1", false},       {"Take 1.avi2", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CString path = folder.File(c.name);
        CFileStatus status;
        ASSERT_EQ(c.there, CFile::GetStatus(path, status) != FALSE) << "the file system's own answer";
        CTime modified;
        EXPECT_EQ(c.there, listing.Find(c.name, modified) != FALSE);
        if (c.there)
        {
            EXPECT_EQ(status.m_mtime.GetTime(), modified.GetTime());
        }
    }

    CTime modified;
    EXPECT_FALSE(CKeldraFolderListing(folder.File("not there")).Find("Take 1.avi", modified));
}

} // namespace
