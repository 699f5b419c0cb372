/*
 * Converts paths between the build's file system and Wine's Windows view of it. Towards Windows it
 * is text work alone, shared by both character types; the way back asks Wine, which knows its
 * drive mappings.
 */
#include "WinePath.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

template <class Char>
std::basic_string<Char> DriveZPath(const Char* unixPath)
{
    // "/tmp/a" becomes "Z:\tmp\a"; without its leading slash a path would be relative to the
    // drive's current directory.
    std::basic_string<Char> path{Char('Z'), Char(':')};
    path += unixPath;
    std::replace(path.begin(), path.end(), Char('/'), Char('\\'));
    return path;
}

} // namespace

std::string WinePath(const char* unixPath)
{
    return DriveZPath(unixPath);
}

std::wstring WinePath(const wchar_t* unixPath)
{
    return DriveZPath(unixPath);
}

std::string UnixPath(const char* windowsPath)
{
    // Wine's own export: a heap block of the process heap, which the caller frees.
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    // Looked up at run time, since Windows' own kernel32 has no such export.
    const UnixFileName unixFileName = kernel ? reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
                                                   ::GetProcAddress(kernel, "wine_get_unix_file_name")))
                                             : nullptr;
    // The length -1 makes the count include the terminating null, so the wide copy ends properly.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, nullptr, 0);
    if (!unixFileName || length <= 0)
        return std::string();
    std::vector<wchar_t> wide(static_cast<size_t>(length));
    ::MultiByteToWideChar(CP_ACP, 0, windowsPath, -1, wide.data(), length);
    char* name = unixFileName(wide.data());
    if (!name)
        return std::string();
    const std::string path = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return path;
}
