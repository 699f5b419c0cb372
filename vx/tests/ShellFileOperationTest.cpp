#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "CFile.h"
#include "CVxFileUtility.h"
#include "CVxShellFileOperation.h"

namespace {
CString MakeFolder(const char* name)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    CString folder = CString(temp) + name + "\\";
    CVxFileUtility().CreateFolder(folder);
    return folder;
}

void Write(const CString& path, const char* text)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(text, static_cast<UINT>(std::strlen(text)));
}

// The Unix folder of the per-user trash that Wine moves recycled files to.
CString TrashFilesFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (!dataHome || !*dataHome)
        return CString();
    CString unixPath = CString(dataHome) + "/Trash/files/";
    unixPath.Replace('/', '\\');
    return "Z:" + unixPath;
}
} // namespace

TEST(ShellFileOperationTest, RenamesFilesPairByPair)
{
    CVxFileUtility fu;
    CString folder = MakeFolder("vx_shell_rename");
    fu.RemoveFile(folder + "renamed.avi");
    Write(folder + "original.avi", "content");
    CVxShellFileOperation operation(nullptr);
    ASSERT_TRUE(operation.AddSource(folder + "original.avi"));
    ASSERT_TRUE(operation.AddDestination(folder + "renamed.avi"));
    EXPECT_EQ(0, operation.Rename());
    EXPECT_FALSE(operation.AnyOperationsAborted());
    EXPECT_FALSE(fu.FileExists(folder + "original.avi"));
    ULONGLONG size = 0;
    EXPECT_TRUE(fu.GetFileSize(folder + "renamed.avi", size));
    EXPECT_EQ(7u, size);
}

TEST(ShellFileOperationTest, DeletesToTheRecycleBin)
{
    CVxFileUtility fu;
    CString folder = MakeFolder("vx_shell_delete");
    CString name;
    name.Format("recycled_%lu.avi", static_cast<unsigned long>(::GetTickCount()));
    Write(folder + name, "to the bin");
    Write(folder + "second.avi", "x");
    CStringArray sources;
    sources.Add(folder + name);
    sources.Add(folder + "second.avi");
    CVxShellFileOperation operation(nullptr);
    ASSERT_TRUE(operation.SetSources(sources));
    EXPECT_EQ(0, operation.Delete());
    EXPECT_FALSE(fu.FileExists(folder + name));
    EXPECT_FALSE(fu.FileExists(folder + "second.avi"));

    CString trash = TrashFilesFolder();
    if (trash.IsEmpty())
        GTEST_SKIP() << "XDG_DATA_HOME is not set: the trash is not ours to look into";
    EXPECT_TRUE(fu.FileExists(trash + name)) << static_cast<LPCTSTR>(trash + name);
}

TEST(ShellFileOperationTest, DeleteWithoutUndoRemovesForGood)
{
    CVxFileUtility fu;
    CString folder = MakeFolder("vx_shell_delete_now");
    Write(folder + "gone.avi", "x");
    CVxShellFileOperation operation(nullptr);
    EXPECT_TRUE(operation.SetFlags(FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI));
    operation.AddSource(folder + "gone.avi");
    EXPECT_EQ(0, operation.Delete());
    EXPECT_FALSE(fu.FileExists(folder + "gone.avi"));

    CVxShellFileOperation missing(nullptr);
    missing.AddSource(folder + "never_there.avi");
    EXPECT_NE(0, missing.Delete());
}
