// The kit's folder chooser: its own folder dialog returns the folder opened in it, cancel answers
// IDCANCEL, and the browse style without a browser of its own cancels without showing anything.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "SECDirSelectDlg.h"

namespace {

const int kFileNameEdit = 1152;
const int kFileNameCombo = 1148;

std::string MakeFolder(const char* name)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name;
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

HWND FileNameField(DriverWindow& w)
{
    HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
    return name ? name : w.ItemOfClass(kFileNameEdit, "Edit");
}

std::string WindowText(HWND hWnd)
{
    char text[MAX_PATH] = "";
    ::SendMessageA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(::tolower(static_cast<unsigned char>(ch)));
    return text;
}

TEST(DirSelectDlg, OwnFolderDialogReturnsATypedFolderOrTheOneShown)
{
    std::string start = MakeFolder("kkit_dirselect");
    std::string inner = MakeFolder("kkit_dirselect\\inner");
    const struct
    {
        std::string typed;
        std::string expected;
    } cases[] = {
        {inner, inner},
        // A name is one of the folder shown.
        {"inner", inner},
        // Nothing typed: the stand-in name is in the field and the folder shown is the answer.
        {std::string(), start},
    };
    for (const auto& c : cases)
    {
        SECDirSelectDlg dialog(SECDirSelectDlg::styleFileDialog, "Pick a folder", start.c_str());
        DialogDriver driver;
        bool typeListVisible = true;
        std::string standIn;
        driver.Expect(
            [&](DriverWindow& w) {
                typeListVisible = w.Visible(1136);
                standIn = WindowText(FileNameField(w));
                if (!c.typed.empty())
                    ::SendMessageA(FileNameField(w), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed.c_str()));
                w.Click(IDOK);
            },
            "Pick a folder");
        driver.Start();
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_FALSE(typeListVisible);
        EXPECT_EQ("xx", standIn);
        EXPECT_EQ(Lower(c.expected), Lower(dialog.GetPathName().GetString()));
    }
}

TEST(DirSelectDlg, CancelLeavesNoResult)
{
    std::string start = MakeFolder("kkit_dirselect");
    SECDirSelectDlg dialog(SECDirSelectDlg::styleFileDialog, "Pick a folder", start.c_str());
    DialogDriver driver;
    driver.Expect([](DriverWindow& w) { w.Click(IDCANCEL); }, "Pick a folder");
    driver.Start();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_STREQ("", dialog.GetPathName());
}

TEST(DirSelectDlg, BrowseStyleWithoutABrowserCancels)
{
    SECDirSelectDlg dialog(SECDirSelectDlg::styleBrowseForFolder, "Pick a folder", "C:\\");
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

} // namespace
