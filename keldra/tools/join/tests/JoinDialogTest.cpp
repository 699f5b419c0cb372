// The Join Files dialog driven as a user would on the real toolkit: the list's buttons follow the
// selection, Move Down, Delete and Insert act on the list, Esc writes the destination and the
// chosen compressor back, and Join run from the dialog joins two real recordings.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "CMMConcatenateFilesDlg.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraJoinResources.h"
#include "TestAviParser.h"
#include "WaitUntil.h"

namespace {

const DWORD kWaitMs = 15000;

CString Ansi(const std::wstring& text)
{
    return CString(std::string(text.begin(), text.end()).c_str());
}

std::vector<std::string> ListedFiles(const DriverWindow& w)
{
    const HWND list = w.Item(IDC_MM_JOIN_FILES);
    std::vector<std::string> files;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[MAX_PATH] = {};
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        files.push_back(text);
    }
    return files;
}

void SelectOnly(const DriverWindow& w, int index)
{
    const HWND list = w.Item(IDC_MM_JOIN_FILES);
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
}

void FocusItem(const DriverWindow& w, int id)
{
    ::SendMessageA(w.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w.Item(id)), TRUE);
}

// Video frames of a file: its indexed video chunks that carry data.
long VideoFrames(const std::wstring& path)
{
    ParsedAvi avi;
    EXPECT_TRUE(ParseAviFile(path, avi));
    long frames = 0;
    for (const ParsedStream& stream : avi.streams)
    {
        if (stream.type != Fourcc("vids"))
        {
            continue;
        }
        for (const ParsedChunkRef& chunk : stream.indexed)
        {
            frames += chunk.size > 0 ? 1 : 0;
        }
    }
    return frames;
}

class JoinDialogTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    INT_PTR Run(const DialogDriver::Script& script)
    {
        CMMConcatenateFilesDlg dialog;
        dialog.SetJoinFilesOptions(&m_options);
        DialogDriver driver;
        driver.Expect(script, "Join Files");
        driver.Start();
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ("", driver.Finish());
        return result;
    }

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    JoinFilesOptions m_options;
};

TEST_F(JoinDialogTest, ListButtonsMovesKeysAndEscWriteBack)
{
    m_options.warning = FALSE;
    m_options.destinationFile = "C:\\clip.mpg";
    for (const char* file : {"C:\\a.avi", "C:\\b.avi", "C:\\c.avi", "C:\\d.avi"})
    {
        m_options.sourceFiles.Add(file);
    }
    CString chosenVideo;
    Run([&](DriverWindow& w) {
        EXPECT_EQ(w.Text(IDC_MM_JOIN_DESTINATION), "C:\\clip.avi");
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\a.avi", "C:\\b.avi", "C:\\c.avi", "C:\\d.avi"}));
        EXPECT_FALSE(w.Enabled(IDC_MM_JOIN_MOVE_UP));
        EXPECT_FALSE(w.Enabled(IDC_MM_JOIN_PLAY_SOURCE));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_REMOVE_ALL));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_JOIN));
        EXPECT_FALSE(w.Checked(IDC_MM_JOIN_WARNING));

        // The top entry selected: it can go down, not up.
        SelectOnly(w, 0);
        EXPECT_FALSE(w.Enabled(IDC_MM_JOIN_MOVE_UP));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_MOVE_DOWN));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_PLAY_SOURCE));
        w.Click(IDC_MM_JOIN_MOVE_DOWN);
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\b.avi", "C:\\a.avi", "C:\\c.avi", "C:\\d.avi"}));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_MOVE_UP));
        w.Click(IDC_MM_JOIN_MOVE_UP);
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\a.avi", "C:\\b.avi", "C:\\c.avi", "C:\\d.avi"}));

        // Delete in the list removes the selection.
        SelectOnly(w, 2);
        FocusItem(w, IDC_MM_JOIN_FILES);
        w.Key(VK_DELETE);
        EXPECT_TRUE(WaitUntil([&] { return ListedFiles(w).size() == 3; }, kWaitMs));
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\a.avi", "C:\\b.avi", "C:\\d.avi"}));

        // Insert in the single-line destination edit opens the Add dialog.
        FocusItem(w, IDC_MM_JOIN_DESTINATION);
        w.Key(VK_INSERT);
        HWND add = nullptr;
        EXPECT_TRUE(WaitUntil(
            [&] {
                add = ::FindWindowA("#32770", "Add Source Files");
                return add && ::IsWindowVisible(add);
            },
            kWaitMs));
        ::PostMessageA(add, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(add); }, kWaitMs));

        // A compressor chosen and another destination, then Esc.
        const HWND video = w.Item(IDC_MM_JOIN_VIDEO_COMPRESSOR);
        ASSERT_GT(::SendMessageA(video, CB_GETCOUNT, 0, 0), 1);
        ::SendMessageA(video, CB_SETCURSEL, 1, 0);
        ::SendMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(IDC_MM_JOIN_VIDEO_COMPRESSOR, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(video));
        char name[256] = {};
        ::SendMessageA(video, WM_GETTEXT, sizeof(name), reinterpret_cast<LPARAM>(name));
        chosenVideo = name;
        w.SetText(IDC_MM_JOIN_DESTINATION, "C:\\joined.asf");
        FocusItem(w, IDC_MM_JOIN_FILES);
        w.Key(VK_ESCAPE);
    });
    EXPECT_EQ(m_options.destinationFile, CString("C:\\joined.asf"));
    EXPECT_FALSE(m_options.videoCompressorName.IsEmpty()) << chosenVideo.GetString();
    EXPECT_TRUE(m_options.audioCompressorName.IsEmpty());
    // The initial list is the opener's and is never written.
    EXPECT_EQ(m_options.sourceFiles.GetSize(), 4);
}

TEST_F(JoinDialogTest, JoinFromTheDialogJoinsTwoRecordings)
{
    TempPath first(L"join-dialog-first.avi");
    TempPath second(L"join-dialog-second.avi");
    RecordAnimation({{20, 20, 340, 260}, kImaAdpcmMoniker, 2.0, 8}, first.Path());
    ASSERT_FALSE(HasFatalFailure());
    RecordAnimation({{60, 40, 380, 280}, kImaAdpcmMoniker, 2.0, 8}, second.Path());
    ASSERT_FALSE(HasFatalFailure());
    TempPath destination(L"join-dialog-destination.avi");
    m_options.destinationFile = Ansi(destination.Path());
    m_options.sourceFiles.Add(Ansi(first.Path()));
    m_options.sourceFiles.Add(Ansi(second.Path()));

    Run([&](DriverWindow& w) {
        w.PostClick(IDC_MM_JOIN_JOIN);
        // The progress dialog disables this one while it writes; once the file is there and this
        // dialog is enabled again, the run is over and the destination closed.
        EXPECT_TRUE(WaitUntil([&] { return destination.Exists() && ::IsWindowEnabled(w.Handle()); }, 120000));
        w.Click(IDOK);
    });
    EXPECT_EQ(VideoFrames(destination.Path()), VideoFrames(first.Path()) + VideoFrames(second.Path()));
    EXPECT_EQ(m_options.destinationFile, Ansi(destination.Path()));
}

} // namespace
