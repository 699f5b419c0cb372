#include "SmallDisk.h"

#include <vector>

#include "WinePath.h"

namespace {

// The file written anew with the bytes (deleted first, so it is a new file); its number, or -1
// when it cannot be written.
LONGLONG WriteAnew(const std::wstring& path, const std::string& bytes)
{
    DeleteFileW(path.c_str());
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return -1;
    }
    DWORD written = 0;
    BY_HANDLE_FILE_INFORMATION information = {};
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL) &&
                       written == bytes.size() && GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    return whole ? static_cast<LONGLONG>((static_cast<ULONGLONG>(information.nFileIndexHigh) << 32) |
                                         information.nFileIndexLow)
                 : -1;
}

// The folder the environment variable names, as a Windows folder; "" without one.
std::wstring MountedFolder(LPCWSTR variable)
{
    wchar_t unixPath[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(variable, unixPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
    {
        return std::wstring();
    }
    return WinePath(unixPath);
}

} // namespace

std::wstring SmallDiskFolder()
{
    return MountedFolder(L"KOVA_SMALL_DISK");
}

std::wstring SecondDiskFolder()
{
    return MountedFolder(L"KOVA_SECOND_DISK");
}

bool WriteFilesOfOneNumber(const std::wstring& first, const std::string& firstBytes, const std::wstring& second,
                           const std::string& secondBytes)
{
    LONGLONG firstNumber = WriteAnew(first, firstBytes);
    LONGLONG secondNumber = WriteAnew(second, secondBytes);
    // Far more files than the session's tests make on a small disk.
    for (int i = 0; i < 100000 && firstNumber >= 0 && secondNumber >= 0; ++i)
    {
        if (firstNumber == secondNumber)
        {
            return true;
        }
        if (firstNumber < secondNumber)
        {
            firstNumber = WriteAnew(first, firstBytes);
        }
        else
        {
            secondNumber = WriteAnew(second, secondBytes);
        }
    }
    return false;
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
