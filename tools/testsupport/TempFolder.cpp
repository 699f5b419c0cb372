#include "TempFolder.h"

#include <windows.h>

namespace {

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found = {};
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                RemoveTree(child);
            }
            else
            {
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

std::string TempRoot()
{
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    // Without its trailing separator.
    return std::string(temp, length > 0 && length < MAX_PATH ? length - 1 : 0);
}

} // namespace

TempFolder::TempFolder(const char* name) : TempFolder(TempRoot(), name)
{
}

TempFolder::TempFolder(const std::string& parent, const char* name)
    : m_path(parent + "\\kova_" + std::to_string(GetCurrentProcessId()) + "_" + name)
{
    RemoveTree(m_path);
    CreateDirectoryA(m_path.c_str(), NULL);
}

TempFolder::~TempFolder()
{
    RemoveTree(m_path);
}

std::wstring TempFolder::WidePath() const
{
    const int length = MultiByteToWideChar(CP_ACP, 0, m_path.c_str(), -1, NULL, 0);
    std::wstring wide(length > 0 ? static_cast<size_t>(length) : 1, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, m_path.c_str(), -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}
