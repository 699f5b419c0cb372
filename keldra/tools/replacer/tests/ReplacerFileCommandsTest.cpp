// The replacer's Save and Save As on the toolkit's real objects: a Save that runs out of room on
// the session's small file system keeps the dialog, its merge and the video as they were, a Save
// whose merge file has gone closes everything, Save As names the copy as the user typed it
// (".avi" added to a file name without a dot, a long name cut first), and Save As of a narration
// merged into a recording that dropped frames keeps every frame, the dropped ones at its end too.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CMMAudioReplacerDlg.h"
#include "CWinApp.h"
#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "KnownRecording.h"
#include "NarrationClips.h"
#include "PlayerPanes.h"
#include "ReplacerDriving.h"
#include "SmallDisk.h"
#include "WaitUntil.h"

namespace {

const double kToneHz = 440.0;

using ReplacerFileCommandsTest = ReplacerDialogFixture;

long long SizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A file of the case outside its temporary folder, deleted when the case ends.
class CaseFile
{
public:
    explicit CaseFile(const std::wstring& path) : m_path(path) {}
    ~CaseFile() { DeleteFileW(m_path.c_str()); }
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

TEST_F(ReplacerFileCommandsTest, ASaveThatFailsKeepsTheMergeAndTheVideoAndWithoutTheMergeClosesEverything)
{
    const std::wstring disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << "the session has no small file system (no mount is allowed here)";
    const CaseFile video(disk + L"\\replacer-saved.avi");
    ASSERT_TRUE(CopyFileW(Clip().c_str(), video.Path().c_str(), FALSE));
    const std::vector<uint8_t> before = FileBytes(video.Path());
    const std::string app = AfxGetAppName();
    std::string yesText, goneText, goneFollowUp, closedCaption;
    bool merged = false, answered = false, keptOpen = false, mergeKept = false, unchangedAfterYes = false;
    bool closedEverything = false;
    const bool ran = RunNarrated(kToneHz, m_folder.Path(), [&](DriverWindow& w) {
        const HWND h = w.Handle();
        merged = OpenAndPlay(h, Narrow(video.Path())) && NarrateAndMerge(h);
        if (!merged)
            return w.Close();
        const AttendedBoxes attended;
        {
            // Less room beside the video than the merge needs: Yes at Exit's question saves,
            // the copy fails, and the dialog stays with its merge.
            const DiskFiller filler(disk, static_cast<ULONGLONG>(SizeOf(m_mergeTemp)) / 2);
            Command(h, ID_MMAUDIOREPLACER_EXIT);
            answered = AnswerBox(h, IDYES);
            yesText = BoxText(h, app);
            keptOpen = WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs) && IsWindowVisible(h);
            mergeKept = FileExists(m_mergeTemp);
            unchangedAfterYes = FileBytes(video.Path()) == before;
        }
        // The merge file goes while it plays: Save then finds nothing to copy and closes all.
        DeleteFileA(m_mergeTemp.c_str());
        Command(h, ID_MMAUDIOREPLACER_SAVE);
        goneText = BoxText(h, app);
        goneFollowUp = BoxText(h, app);
        closedEverything = WaitUntil([&] { return w.Caption() == "Replace Audio"; }, kReplacerWaitMs) &&
                           !ToolBarEnabled(h, ID_MMAUDIOREPLACER_RECORD) && !ToolBarEnabled(h, ID_MMAUDIOREPLACER_PLAY);
        // The failed save left the merge unsaved: Exit asks once more.
        Command(h, ID_MMAUDIOREPLACER_EXIT);
        AnswerBox(h, IDNO);
    });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(merged);
    EXPECT_TRUE(answered);
    EXPECT_EQ("Can't save file", yesText);
    EXPECT_TRUE(keptOpen) << "Exit went on after a save that failed";
    EXPECT_TRUE(mergeKept);
    EXPECT_TRUE(unchangedAfterYes) << "the failed save changed the video";
    EXPECT_EQ("Can't save file", goneText);
    EXPECT_EQ("Can't find temp file", goneFollowUp);
    EXPECT_TRUE(closedEverything);
    EXPECT_TRUE(FileBytes(video.Path()) == before);
    EXPECT_FALSE(FileExists(m_audioTemp));
}

TEST_F(ReplacerFileCommandsTest, SaveAsAddsAviOnlyToAFileNameWithoutADotAndCutsALongNameFirst)
{
    const std::string folder = m_folder.Path();
    const std::string dotted = folder + "\\clips.old";
    ASSERT_TRUE(CreateDirectoryA(dotted.c_str(), nullptr));
    const std::string long258 = folder + "\\" + std::string(258 - folder.size() - 1, 'n');
    const struct
    {
        const char* what;
        std::string typed;
        std::string saved;
    } cases[] = {
        {"no dot", folder + "\\talk", folder + "\\talk.avi"},
        {"a dot only in a folder name", dotted + "\\talk", dotted + "\\talk.avi"},
        {"a name of 258 characters", long258, long258.substr(0, 254) + ".avi"},
    };
    const std::vector<uint8_t> recording = FileBytes(m_video.Path());
    std::vector<std::string> captions;
    bool opened = false;
    {
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(folder.c_str());
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            opened = OpenAndPlay(h, Narrow(m_video.Path()));
            for (const auto& c : cases)
            {
                if (!opened)
                    break;
                // Nothing unsaved: Save As copies the opened video and then shows the copy.
                Command(h, ID_MMAUDIOREPLACER_SAVE_AS);
                if (!AnswerFileDialog(h, "Save As", c.typed))
                    break;
                // The copy appears whole (it is moved into place), then the caption names it.
                const std::string named = "Replace Audio - " + c.saved.substr(c.saved.rfind('\\') + 1);
                WaitUntil([&] { return FileExists(c.saved) && w.Caption() == named; }, kReplacerWaitMs);
                captions.push_back(w.Caption());
            }
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal());
        EXPECT_EQ("", driver.Finish());
    }
    ASSERT_TRUE(opened);
    ASSERT_EQ(captions.size(), sizeof(cases) / sizeof(cases[0]));
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(FileBytes(std::wstring(c.saved.begin(), c.saved.end())) == recording) << c.saved;
        EXPECT_EQ("Replace Audio - " + c.saved.substr(c.saved.rfind('\\') + 1), captions[i]);
        DeleteFileA(c.saved.c_str());
    }
    RemoveDirectoryA(dotted.c_str());
}

TEST_F(ReplacerFileCommandsTest, SaveAsOfANarrationOverARecordingThatDroppedFramesKeepsEveryFrame)
{
    // Frames dropped in the middle and at the end, as a recording drops them.
    KnownRecording recording;
    recording.frames = kReplacerClipFrames;
    recording.dropped = {10, 11, kReplacerClipFrames - 2, kReplacerClipFrames - 1};
    const TempPath video(L"replacer-dropped-video.avi");
    ASSERT_TRUE(WriteKnownRecording(video.Path(), recording));
    const std::vector<ClipStream> source = ReadClipStreams(video.Path());
    ASSERT_EQ(source.size(), 2u);
    ASSERT_EQ(source[0].chunks.size(), static_cast<size_t>(recording.frames));
    const std::string saved = m_folder.File("narrated.avi");
    bool merged = false, savedAs = false;
    const bool ran = RunNarrated(kToneHz, m_folder.Path(), [&](DriverWindow& w) {
        const HWND h = w.Handle();
        merged = OpenAndPlay(h, Narrow(video.Path())) && NarrateAndMerge(h);
        if (merged)
        {
            // The merge unsaved: Save As copies it and then shows the copy.
            Command(h, ID_MMAUDIOREPLACER_SAVE_AS);
            savedAs = AnswerFileDialog(h, "Save As", saved) &&
                      WaitUntil([&] { return w.Caption() == OpenedCaption(saved); }, kOpenWaitMs);
        }
        Command(h, ID_MMAUDIOREPLACER_EXIT);
        if (merged && !savedAs)
            AnswerBox(h, IDNO);
    });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(merged);
    ASSERT_TRUE(savedAs);
    const std::vector<ClipStream> result = ReadClipStreams(std::wstring(saved.begin(), saved.end()));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].chunks.size(), source[0].chunks.size());
    EXPECT_TRUE(result[0].chunks == source[0].chunks) << "the picture's chunks differ from the recording's";
    DeleteFileA(saved.c_str());
}

} // namespace
