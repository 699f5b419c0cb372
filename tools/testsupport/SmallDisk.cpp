#include "SmallDisk.h"

#include <vector>

#include "WinePath.h"

std::wstring SmallDiskFolder()
{
    wchar_t unixPath[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KOVA_SMALL_DISK", unixPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
    {
        return std::wstring();
    }
    return WinePath(unixPath);
}

ULONGLONG FreeBytes(const std::wstring& folder)
{
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW((folder + L"\\").c_str(), &available, NULL, NULL))
    {
        return 0;
    }
    return available.QuadPart;
}

DiskFiller::DiskFiller(const std::wstring& folder, ULONGLONG leave) : m_path(folder + L"\\filler.bin")
{
    HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return;
    }
    const std::vector<char> block(4096, 0);
    while (FreeBytes(folder) > leave + block.size())
    {
        DWORD written = 0;
        if (!WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, NULL) || written == 0)
        {
            break;
        }
    }
    CloseHandle(file);
}

DiskFiller::~DiskFiller()
{
    DeleteFileW(m_path.c_str());
}
