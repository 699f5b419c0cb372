// The file-system queries and changes, over Win32.
#include "SECFileSystem.h"

namespace {
bool GetAttributes(const CString& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return !path.IsEmpty() && ::GetFileAttributesExA(path, GetFileExInfoStandard, &data);
}

CString WithoutTrailingSeparator(const CString& path)
{
    CString result(path);
    int length = result.GetLength();
    if (length > 1 && (result[length - 1] == '\\' || result[length - 1] == '/') && result[length - 2] != ':')
        result = result.Left(length - 1);
    return result;
}
} // namespace

CString SECFileSystem::GetCurrentFolder() const
{
    DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
    if (needed == 0)
        return CString();
    CString folder;
    DWORD written = ::GetCurrentDirectoryA(needed, folder.GetBuffer(static_cast<int>(needed)));
    folder.ReleaseBuffer(written < needed ? static_cast<int>(written) : 0);
    return folder;
}

BOOL SECFileSystem::FileExists(const CString& path) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetAttributes(path, data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL SECFileSystem::FolderExists(const CString& path) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetAttributes(WithoutTrailingSeparator(path), data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL SECFileSystem::CreateFolder(const CString& path) const
{
    CString folder = WithoutTrailingSeparator(path);
    if (folder.IsEmpty())
        return FALSE;
    if (FolderExists(folder))
        return TRUE;
    CString parent = WithoutTrailingSeparator(GetPath(folder));
    if (!parent.IsEmpty() && parent != folder && parent[parent.GetLength() - 1] != ':' && !FolderExists(parent))
    {
        if (!CreateFolder(parent))
            return FALSE;
    }
    return ::CreateDirectoryA(folder, nullptr) || FolderExists(folder);
}

BOOL SECFileSystem::RemoveFile(const CString& path) const
{
    return ::DeleteFileA(path);
}

BOOL SECFileSystem::GetFileSize(const CString& path, ULONGLONG& size) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetAttributes(path, data))
        return FALSE;
    size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return TRUE;
}

BOOL SECFileSystem::GetFileModifyTime(const CString& path, CTime& time) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetAttributes(path, data))
        return FALSE;
    time = CTime(data.ftLastWriteTime);
    return TRUE;
}

BOOL SECFileSystem::GetFileCreateTime(const CString& path, CTime& time) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetAttributes(path, data))
        return FALSE;
    time = CTime(data.ftCreationTime);
    return TRUE;
}

BOOL SECFileSystem::GetFileAccessTime(const CString& path, CTime& time) const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetAttributes(path, data))
        return FALSE;
    time = CTime(data.ftLastAccessTime);
    return TRUE;
}

BOOL SECFileSystem::GetFreeDiskSpace(const CString& path, ULONGLONG& freeBytes) const
{
    ULARGE_INTEGER available;
    CString folder = GetPath(path);
    if (!::GetDiskFreeSpaceExA(folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder), &available, nullptr, nullptr))
        return FALSE;
    freeBytes = available.QuadPart;
    return TRUE;
}
