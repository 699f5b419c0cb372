// The explorer-style file dialog with the framework's hook: notifications reach the object, the
// chosen path comes back, and an exception from a notification handler reaches DoModal.
#include <stdexcept>

#include <gtest/gtest.h>

#include "CFileDialog.h"
#include "DialogDriver.h"

namespace {

// Opens the system's file dialog through a subclass that counts the notifications it receives,
// renames the OK button and can throw on demand. The title set in its constructor is what the
// driver and the window search use to find the dialog. The script types a name into whichever edit
// control the dialog has, and the object is asked for the parts of the path after DoModal.
const int kFileNameCombo = 1148; // cmb13
const int kFileNameEdit = 1152;  // edt1

class TestFileDialog : public CFileDialog
{
public:
    TestFileDialog() : CFileDialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY, "Text files|*.txt|All|*.*|")
    {
        m_ofn.lpstrTitle = "Choose";
    }
    bool m_throwAtInitDone = false;
    int m_initDone = 0;
    int m_fileOk = 0;

protected:
    void OnInitDone() override
    {
        // Counted before the throw, so the counter shows that the notification arrived in either
        // case.
        ++m_initDone;
        if (m_throwAtInitDone)
            throw std::length_error("thrown from the file dialog");
        SetControlText(IDOK, "Pick");
    }
    BOOL OnFileNameOK() override
    {
        ++m_fileOk;
        // FALSE accepts the name and lets the dialog close; a nonzero answer would keep it open.
        return FALSE;
    }
};

std::string TempFolder()
{
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    return folder;
}

TEST(FileDialog, HookSeesTheDialogAndThePathComesBack)
{
    TestFileDialog dialog;
    // m_ofn holds only a pointer to this text, so the string has to live until DoModal returns.
    std::string folder = TempFolder();
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    DialogDriver driver;
    std::string okText;
    driver.Expect(
        [&](DriverWindow& w) {
            okText = w.Text(IDOK);
            // The name field is either an edit inside a combo box or a plain edit with another id,
            // so both are tried.
            HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
            if (!name)
                name = w.ItemOfClass(kFileNameEdit, "Edit");
            ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("chosen.txt"));
            w.Click(IDOK);
        },
        "Choose");
    driver.Start();
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("Pick", okText);
    EXPECT_EQ(1, dialog.m_initDone);
    EXPECT_EQ(1, dialog.m_fileOk);
    // "chosen.txt" splits into the extension "txt", without its dot, and the title "chosen".
    EXPECT_STREQ("chosen.txt", dialog.GetFileName());
    EXPECT_STREQ("txt", dialog.GetFileExt());
    EXPECT_STREQ("chosen", dialog.GetFileTitle());
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(FileDialog, CancelAnswersIdCancel)
{
    TestFileDialog dialog;
    DialogDriver driver;
    driver.Expect([](DriverWindow& w) { w.Click(IDCANCEL); }, "Choose");
    driver.Start();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
}

TEST(FileDialog, ExceptionFromTheHookReachesDoModal)
{
    TestFileDialog dialog;
    dialog.m_throwAtInitDone = true;
    // The exception ends the dialog during its initialisation, so no script is needed to close it.
    EXPECT_THROW(dialog.DoModal(), std::length_error);
    EXPECT_EQ(nullptr, ::FindWindowA("#32770", "Choose"));
}

} // namespace
