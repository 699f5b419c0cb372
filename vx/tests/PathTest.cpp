#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CVxFileNameString.h"
#include "CVxFileUtility.h"
#include "VxFileFunctions.h"

TEST(PathTest, FileNameValidityAndLength)
{
    CVxFileUtility fu;
    struct Case
    {
        const char* text;
        BOOL valid;
    };
    const Case names[] = {{"clip 1.avi", TRUE}, {"a:b", FALSE},  {"", FALSE},    {"a\"b", FALSE},
                          {"a*", FALSE},        {"a/b", FALSE},  {"a<b", FALSE}, {"a>b", FALSE},
                          {"a?", FALSE},        {"a\\b", FALSE}, {"a|b", FALSE}, {"..", TRUE}};
    for (const Case& c : names)
        EXPECT_EQ(c.valid, fu.IsValidFileName(c.text)) << c.text;
    EXPECT_FALSE(fu.IsValidFileName(nullptr));
    EXPECT_TRUE(fu.IsValidPathLength(std::string(259, 'a').c_str()));
    EXPECT_FALSE(fu.IsValidPathLength(std::string(260, 'a').c_str()));
    EXPECT_FALSE(fu.IsValidPathLength(""));
    EXPECT_FALSE(fu.IsValidPathLength(nullptr));
}

TEST(PathTest, ExtensionsAndCombining)
{
    CVxFileUtility fu;
    struct Change
    {
        const char* path;
        const char* result;
    };
    const Change changes[] = {{"a.txt", "a.avi"},
                              {"a", "a.avi"},
                              {"a.", "a.avi"},
                              {"dir.x\\a", "dir.x\\a.avi"},
                              {"dir.x/a", "dir.x/a.avi"},
                              {"", "avi"},
                              {"C:\\d\\b.c.mov", "C:\\d\\b.c.avi"}};
    for (const Change& c : changes)
        EXPECT_STREQ(c.result, fu.ChangeExtension(c.path, "avi")) << c.path;

    EXPECT_TRUE(fu.HasExtension("C:\\x\\Clip.AVI", "avi"));
    EXPECT_FALSE(fu.HasExtension("C:\\x.avi\\Clip", "avi"));
    EXPECT_STREQ("a.avi", fu.CombinePath("", "a.avi"));
    EXPECT_STREQ("C:\\dir\\a.avi", fu.CombinePath("C:\\dir", "a.avi"));
    EXPECT_STREQ("C:/dir/a.avi", fu.CombinePath("C:/dir/", "a.avi"));
}

TEST(PathTest, TrailingSlash)
{
    CVxFileUtility fu;
    struct Case
    {
        const char* path;
        BOOL present;
        const char* result;
    };
    const Case cases[] = {{"C:\\dir/", TRUE, "C:\\dir/"},
                          {"C:\\dir", TRUE, "C:\\dir\\"},
                          {"", TRUE, ""},
                          {"C:\\dir\\\\", FALSE, "C:\\dir\\"},
                          {"C:\\dir/", FALSE, "C:\\dir"},
                          {"C:\\dir", FALSE, "C:\\dir"},
                          {"", FALSE, ""}};
    for (const Case& c : cases)
    {
        CString path(c.path);
        fu.SetTrailingSlash(path, c.present);
        EXPECT_STREQ(c.result, path) << c.path << " " << c.present;
    }
}

TEST(PathTest, FileNameStringParts)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* folder;
        const char* extension;
        const char* title;
        const char* directory;
    };
    const Case cases[] = {
        {"C:\\dir\\sub\\f.avi", "f.avi", "sub", "avi", "f", "C:\\dir\\sub"},
        {"C:\\dir\\f.x.avi", "f.x.avi", "dir", "avi", "f.x", "C:\\dir"},
        {"C:\\a.avi", "a.avi", "C:", "avi", "a", "C:"},
        {"\\\\server\\share\\f", "f", "share", "", "f", "\\\\server\\share"},
        {"plain", "plain", "", "", "plain", ""},
        {"dir.x\\name", "name", "dir.x", "x\\name", "", "dir.x"},
    };
    for (const Case& c : cases)
    {
        CVxFileNameString path(c.path);
        EXPECT_STREQ(c.name, path.GetFileName()) << c.path;
        EXPECT_STREQ(c.folder, path.GetFolderName()) << c.path;
        EXPECT_STREQ(c.extension, path.GetExtension()) << c.path;
        EXPECT_STREQ(c.title, path.GetFileTitle()) << c.path;
        EXPECT_STREQ(c.directory, path.GetDirectory()) << c.path;
        EXPECT_STREQ(c.path, path); // the text itself never changes
    }
}

TEST(PathTest, DoubleNulListsAndArraySearch)
{
    CStringArray paths;
    std::unique_ptr<char[]> empty = BuildDoubleNulList(paths);
    EXPECT_EQ(0, std::memcmp(empty.get(), "\0\0", 2));
    paths.Add("C:\\a.avi");
    paths.Add("b");
    std::unique_ptr<char[]> list = BuildDoubleNulList(paths);
    const char expected[] = "C:\\a.avi\0b\0\0"; // plus the literal's own NUL: three NULs after b
    EXPECT_EQ(0, std::memcmp(list.get(), expected, sizeof(expected)));

    paths.Add("C:\\a.avi");
    EXPECT_EQ(2, FindStringInArray("C:\\a.avi", paths));
    EXPECT_EQ(1, FindStringInArray("b", paths));
    EXPECT_EQ(-1, FindStringInArray("B", paths));
    EXPECT_TRUE(EndsWithBackslash("C:\\"));
    EXPECT_FALSE(EndsWithBackslash("C:/"));
    EXPECT_FALSE(EndsWithBackslash(""));
}
