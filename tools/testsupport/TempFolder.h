// A folder of its own in the temporary folder (or in another one, such as the session's small file
// system), unique to this test process and name: emptied when
// the holder comes (a run that crashed may have left one), removed with everything in it (inner
// folders and read-only files too) when it goes. Paths in the ANSI text the narrow file functions
// take, and wide for the wide ones.
#pragma once

#include <string>

class TempFolder
{
public:
    explicit TempFolder(const char* name);
    // In the given folder (without a trailing separator).
    TempFolder(const std::string& parent, const char* name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing separator.
    const std::string& Path() const { return m_path; }
    std::wstring WidePath() const;
    // A path inside the folder.
    std::string File(const std::string& name) const { return m_path + "\\" + name; }
    std::wstring WideFile(const std::wstring& name) const { return WidePath() + L"\\" + name; }

private:
    std::string m_path;
};
