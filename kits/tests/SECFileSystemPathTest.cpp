/*
 * Checks how path text is split into extension, folder and file name, one table row per path.
 */
#include <gtest/gtest.h>

#include "SECFileSystem.h"

TEST(SECFileSystemPathTest, PathParts)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* folder;
        const char* name;
    };
    // A folder keeps its trailing separator, and a dot counts only after the last separator:
    // dir.x\a has no extension, while a.b.MOV gives MOV.
    const Case cases[] = {
        {"C:\\dir\\a.avi", "avi", "C:\\dir\\", "a.avi"},
        {"C:/dir/a.b.MOV", "MOV", "C:/dir/", "a.b.MOV"},
        {"dir.x\\a", "", "dir.x\\", "a"},
        {"a.", "", "", "a."},
        {"noext", "", "", "noext"},
        {"C:\\dir\\", "", "C:\\dir\\", ""},
        {"", "", "", ""},
    };
    SECFileSystem fs;
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.extension, fs.GetExtension(c.path)) << c.path;
        EXPECT_STREQ(c.folder, fs.GetPath(c.path)) << c.path;
        EXPECT_STREQ(c.name, fs.GetFileName(c.path)) << c.path;
    }
}
