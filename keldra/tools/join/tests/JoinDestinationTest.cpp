// The destination of a join against its recordings, on real files: every spelling of a recording
// is refused (through another drive, in the long-path form and as another hard link too), another
// file is not, also one of the recording's file number on another file system.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "JoinDestination.h"
#include "SmallDisk.h"
#include "TempFolder.h"
#include "WinePath.h"

namespace {

class CurrentFolder
{
public:
    explicit CurrentFolder(const std::string& folder)
    {
        GetCurrentDirectoryA(MAX_PATH, m_previous);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    char m_previous[MAX_PATH] = {};
};

// A destination, and whether a join of the sources refuses it as one of its recordings.
struct DestinationCase
{
    const char* name;
    std::string destination;
    bool refused;
};

template <size_t N>
void ExpectJudged(const CStringArray& sources, const DestinationCase (&cases)[N])
{
    for (const DestinationCase& c : cases)
    {
        EXPECT_EQ(JoinDestinationIsSource(c.destination.c_str(), sources), c.refused) << c.name;
    }
}

TEST(JoinDestination, EverySpellingOfARecordingIsRefused)
{
    const TempFolder temp("join destination");
    const std::string& folder = temp.Path();
    CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
    const std::string recording = folder + "\\Recording of today.avi";
    const std::string other = folder + "\\Another recording.avi";
    for (const std::string& path : {recording, other})
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    char shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameA(recording.c_str(), shortName, MAX_PATH), 0u);
    std::string upper = recording;
    for (char& ch : upper)
    {
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    }
    // Drive Z: maps the whole file system, the recording's folder among it.
    const std::string unixRecording = UnixPath(recording.c_str());
    ASSERT_FALSE(unixRecording.empty());
    CurrentFolder current(folder);
    CStringArray sources;
    sources.Add(CString("C:\\elsewhere\\first.avi"));
    sources.Add(CString(recording.c_str()));

    const DestinationCase cases[] = {
        {"the same text", recording, true},
        {"other letter case", upper, true},
        {"relative to the current folder", "Recording of today.avi", true},
        {"through ..", folder + "\\sub\\..\\Recording of today.avi", true},
        {"the short name", shortName, true},
        {"the long-path form", "\\\\?\\" + recording, true},
        {"through another drive", WinePath(unixRecording.c_str()), true},
        {"another file", other, false},
        {"another file in the long-path form", "\\\\?\\" + other, false},
        {"a file that does not exist yet", folder + "\\Joined.avi", false},
    };
    ExpectJudged(sources, cases);
    EXPECT_NE(std::string(shortName), recording);
}

TEST(JoinDestination, AFileOfARecordingsNumberOnAnotherFileSystemIsAnotherFile)
{
    const std::wstring smallDisk = SmallDiskFolder();
    const std::wstring secondDisk = SecondDiskFolder();
    if (smallDisk.empty() || secondDisk.empty())
    {
        GTEST_SKIP() << "the session has no two small file systems (no mount allowed here)";
    }
    // Neither file system has a drive of its own: the system gives both the volume serial 0.
    const TempFolder recordings(std::string(secondDisk.begin(), secondDisk.end()), "join destination recordings");
    const TempFolder others(std::string(smallDisk.begin(), smallDisk.end()), "join destination others");
    const std::string recording = recordings.File("recording.avi");
    const std::string other = others.File("other.avi");
    ASSERT_TRUE(WriteFilesOfOneNumber(recordings.WideFile(L"recording.avi"), "a recording",
                                      others.WideFile(L"other.avi"), "another file"));
    const std::string link = recordings.File("the recording again.avi");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), recording.c_str(), nullptr));
    CStringArray sources;
    sources.Add(CString(recording.c_str()));
    const DestinationCase cases[] = {
        {"a file of the recording's number on another file system", other, false},
        {"the recording through another hard link", link, true},
    };
    ExpectJudged(sources, cases);
}

} // namespace
