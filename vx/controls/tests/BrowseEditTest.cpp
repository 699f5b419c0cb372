// The browse file edit, driven through its button: a folder in the edit opens the dialog inside
// it with an empty name, the choice comes back into the edit, a cancel leaves the edit alone,
// and the process's current directory is the same afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CVxBrowseDirEdit.h"
#include "CVxBrowseFileEdit.h"
#include "ControlTestSupport.h"
#include "DialogDriver.h"

namespace {

// Ids under which NameEdit looks for the dialog's file name box, the combo first.
const int kFileNameCombo = 1148;
const int kFileNameEdit = 1152;

// The name box may be an edit inside a combo or a plain edit, so both places are tried in that
// order. The result is null when neither lookup finds one.
HWND NameEdit(DriverWindow& w)
{
    HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
    return name ? name : w.ItemOfClass(kFileNameEdit, "Edit");
}

std::string CurrentDirectory()
{
    // Zero-filled, so a call that fails and writes nothing gives an empty string.
    char folder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

std::string TextOf(HWND window)
{
    // Text longer than 259 characters is cut to fit. A null window leaves the buffer empty, so the
    // result is "".
    char text[MAX_PATH] = "";
    ::GetWindowTextA(window, text, MAX_PATH);
    return text;
}

class BrowseFileEditTest : public ::testing::Test
{
protected:
    // Declared before browse, so it is destroyed after it.
    RecordingParent parent;
    CVxBrowseFileEdit browse;
    std::string folder;
    std::string startDirectory;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        // A plain edit, as a dialog template would make it.
        ASSERT_NE(nullptr, ::CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 290, 22,
                                             parent.m_hWnd, reinterpret_cast<HMENU>(60), nullptr, nullptr));
        // Takes over the edit by its id, so the edit with id 60 must already exist under parent.
        ASSERT_TRUE(browse.Initialize(60, &parent));
        browse.SetDialogTitle("Choose a file");
        browse.SetOkButtonText("Take");
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        // GetTempPathA ends its result with a backslash, so the name is appended directly.
        folder = std::string(temp) + "kvbrowse";
        ::CreateDirectoryA(folder.c_str(), nullptr);
        char windows[MAX_PATH] = "";
        ::GetWindowsDirectoryA(windows, MAX_PATH);
        // Moves to a directory other than the test folder, so a dialog that left the process in
        // the browsed folder would show up in the later comparison.
        ASSERT_TRUE(::SetCurrentDirectoryA(windows));
        // Read back rather than copied from windows, so both sides of the comparison come from the
        // same call.
        startDirectory = CurrentDirectory();
    }
    void TearDown() override { ::RemoveDirectoryA(folder.c_str()); }

    // SendMessage returns only after the click has been handled, so a driver must be started
    // before this is called.
    void PressBrowse() { browse.GetBrowseButton().SendMessage(BM_CLICK); }
};

TEST_F(BrowseFileEditTest, FolderInTheEditOpensTheDialogThereAndTheChoiceComesBack)
{
    // The trailing backslash marks the text as a folder and not as a file name in the temp
    // directory.
    browse.SetWindowText((folder + "\\").c_str());
    DialogDriver driver;
    // Starts as a non-empty value, so the check for an empty name fails if the handler never ran.
    std::string nameAtOpen = "unset";
    std::string okText;
    // The handler writes to locals by reference, so they are declared before the driver runs.
    driver.Expect(
        [&](DriverWindow& w) {
            HWND name = NameEdit(w);
            nameAtOpen = TextOf(name);
            okText = w.Text(IDOK);
            ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("picked.txt"));
            w.Click(IDOK);
        },
        "Choose a file");
    driver.Start();
    PressBrowse();
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("", nameAtOpen);
    EXPECT_EQ("Take", okText);
    std::string chosen = TextOf(browse.m_hWnd);
    // Compared without case, since Windows paths may come back in another case. The file
    // picked.txt is never created; only its name is typed.
    EXPECT_EQ(0, lstrcmpiA((folder + "\\picked.txt").c_str(), chosen.c_str())) << chosen;
    EXPECT_EQ(startDirectory, CurrentDirectory());
}

TEST_F(BrowseFileEditTest, CancelLeavesTheEditAndTheCurrentDirectoryAlone)
{
    // With no folder part, the whole text is expected as the dialog's initial name.
    browse.SetWindowText("movie.avi");
    DialogDriver driver;
    std::string nameAtOpen;
    driver.Expect(
        [&](DriverWindow& w) {
            nameAtOpen = TextOf(NameEdit(w));
            w.Click(IDCANCEL);
        },
        "Choose a file");
    driver.Start();
    PressBrowse();
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("movie.avi", nameAtOpen);
    EXPECT_EQ("movie.avi", TextOf(browse.m_hWnd));
    EXPECT_EQ(startDirectory, CurrentDirectory());
}

// ---- folder edit ----

std::string WithoutTrailingSlash(std::string path)
{
    // The empty check comes first because back() on an empty string is undefined. At most one
    // backslash goes: "C:\a\" becomes "C:\a".
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

TEST(BrowseDirEditTest, EachStyleStartsAtTheEditsFolderAndKeepsTheCurrentDirectory)
{
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_NE(nullptr, ::CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 290, 22,
                                         parent.m_hWnd, reinterpret_cast<HMENU>(61), nullptr, nullptr));
    CVxBrowseDirEdit browse;
    ASSERT_TRUE(browse.Initialize(61, &parent));
    browse.SetDialogTitle("Pick a folder");
    EXPECT_EQ(1, browse.GetBrowseStyle());
    // 3 is outside the accepted styles 0 to 2, so the call must leave the style at 1.
    browse.SetBrowseStyle(3);
    EXPECT_EQ(1, browse.GetBrowseStyle());

    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "kvbrowsedir";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    ASSERT_TRUE(::SetCurrentDirectoryA(windows));
    std::string startDirectory = CurrentDirectory();

    for (int style : {0, 1, 2})
    {
        browse.SetBrowseStyle(style);
        browse.SetWindowText(folder.c_str());
        // OK at once: the folder the dialog starts in comes back.
        DialogDriver driver;
        driver.Expect([](DriverWindow& w) { w.Click(IDOK); });
        driver.Start();
        browse.GetBrowseButton().SendMessage(BM_CLICK);
        EXPECT_EQ("", driver.Finish()) << style;
        // A trailing backslash is dropped before comparing, so a result with or without one
        // passes.
        std::string chosen = WithoutTrailingSlash(TextOf(browse.m_hWnd));
        EXPECT_EQ(0, lstrcmpiA(folder.c_str(), chosen.c_str())) << style << ": " << chosen;
        EXPECT_EQ(startDirectory, CurrentDirectory()) << style;

        // Cancelled: the edit keeps its text.
        browse.SetWindowText("Q:\\no\\such\\folder");
        // The start folder now is a path that is not expected to exist; the dialog must still open
        // so that it can be cancelled.
        DialogDriver cancel;
        cancel.Expect([](DriverWindow& w) { w.Click(IDCANCEL); });
        cancel.Start();
        browse.GetBrowseButton().SendMessage(BM_CLICK);
        cancel.Finish();
        EXPECT_EQ("Q:\\no\\such\\folder", TextOf(browse.m_hWnd)) << style;
        EXPECT_EQ(startDirectory, CurrentDirectory()) << style;
    }
    ::RemoveDirectoryA(folder.c_str());
}

} // namespace
