// A file path in the temporary folder, unique to this test process: whatever lies there is
// deleted when the holder comes and when it goes.
#pragma once

#include <string>

class TempPath
{
public:
    explicit TempPath(const wchar_t* name);
    ~TempPath();
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;

    const std::wstring& Path() const { return m_path; }
    bool Exists() const;
    // The file's size in bytes, -1 when there is no file.
    long long Size() const;

private:
    std::wstring m_path;
};
