// Temporary files of a test, deleted when the holder goes.
#pragma once

#include <windows.h>

#include <string>

class TempFile {
public:
    explicit TempFile(const wchar_t *name)
    {
        wchar_t dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        m_path = std::wstring(dir) + L"vexora_" + std::to_wstring(GetCurrentProcessId()) + L"_" + name;
        DeleteFileW(m_path.c_str());
    }
    ~TempFile() { DeleteFileW(m_path.c_str()); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    const std::wstring &Path() const { return m_path; }
    long long Size() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data)) {
            return -1;
        }
        return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

private:
    std::wstring m_path;
};

// Sets an environment variable for the holder's lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t *name, const wchar_t *value) : m_name(name)
    {
        SetEnvironmentVariableW(name, value);
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(m_name, NULL); }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const wchar_t *m_name;
};
