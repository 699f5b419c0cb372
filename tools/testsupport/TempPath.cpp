#include "TempPath.h"

#include <windows.h>

TempPath::TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    m_path = std::wstring(folder, length < MAX_PATH ? length : 0) + L"kova_" + std::to_wstring(GetCurrentProcessId()) +
             L"_" + name;
    DeleteFileW(m_path.c_str());
}

TempPath::~TempPath()
{
    DeleteFileW(m_path.c_str());
}

bool TempPath::Exists() const
{
    return GetFileAttributesW(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

long long TempPath::Size() const
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data))
    {
        return -1;
    }
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
