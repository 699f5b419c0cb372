// The splash window with its palette, the two folder choosers and the file-choosing members of
// CVxFileUtility, each driven like a user would.
#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "CVxDirSelectDlg.h"
#include "CVxFileUtility.h"
#include "CVxGetDirectoryDlg.h"
#include "CVxSplashWnd.h"
#include "DialogDriver.h"
#include "VxUiResources.h"
#include "VxUiTestResources.h"
#include "WaitUntil.h"

namespace {

// Ids of the controls in the system's file dialog; they are fixed by that dialog and not by this
// program's resources.
const int kFileNameEdit = 1152;
const int kFileNameCombo = 1148;
const int kFileTypeList = 1136;
const int kShellView = 1121;

// Used on both sides of path comparisons, since Windows ignores letter case in file names. The
// cast matters because tolower is undefined for negative char values.
std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A fresh folder under the temporary folder, without a final backslash, with empty files.
std::string MakeFolder(const std::string& name, std::initializer_list<const char*> files = {})
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    // The temporary path may come in its short 8.3 form while the dialogs answer with long names,
    // so the long form is taken for the comparisons.
    char longTemp[MAX_PATH] = "";
    ::GetLongPathNameA(temp, longTemp, MAX_PATH);
    // The temporary path ends with a backslash, so the name can follow directly. A folder that
    // exists already serves too, which lets several tests ask for the same name.
    std::string folder = std::string(longTemp) + name;
    ::CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* file : files)
    {
        // CREATE_ALWAYS empties a file left from before, and closing the handle at once leaves it
        // free for the dialog.
        HANDLE handle =
            ::CreateFileA((folder + "\\" + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(handle);
    }
    return folder;
}

// The name field may be the edit inside a combo box or an edit of its own, so the combo box is
// tried first.
HWND FileNameField(const DriverWindow& w)
{
    HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
    return name ? name : w.ItemOfClass(kFileNameEdit, "Edit");
}

void TypeFileName(const DriverWindow& w, const std::string& text)
{
    ::SendMessageA(FileNameField(w), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Runs a modal dialog while a script operates it. The script must be registered and the driver
// started first, because run does not return until the dialog is closed. Finish is expected to
// give an empty text; anything else fails the test, and the dialog's result is still returned for
// the caller's own checks.
template <class Run>
auto Driven(DialogDriver::Script script, Run run, const std::string& caption = std::string())
{
    DialogDriver driver;
    driver.Expect(std::move(script), caption);
    driver.Start();
    auto result = run();
    EXPECT_EQ("", driver.Finish());
    return result;
}

// --- Splash window ---

class SplashProbe : public CVxSplashWnd
{
public:
    using CVxSplashWnd::CVxSplashWnd;
    // Opens the protected palette to the test, which reads its entries directly.
    CPalette& Palette() { return m_palette; }
    bool HasBitmapPalette() { return GetBitmapPalette() != nullptr; }
};

// Checks the palette as the constructor leaves it, then the window: its size, a painted pixel and
// its end. The palette is examined before Create, so it must not depend on a window.
TEST(VxSplashWnd, PaintsThroughItsOwnPaletteAndCloses)
{
    SplashProbe splash(IDB_VX_TEST_SPLASH, 2500);
    ASSERT_EQ(256, splash.Palette().GetEntryCount());
    // Up to 215 the samples other than 173 follow index = r + 6g + 36b in colour steps of 0x33:
    // 172 = 4 + 24 + 144 gives CC for all three parts. Entry 173 is listed because it departs from
    // this, with a green of C9 where the rule gives CC.
    const struct
    {
        UINT index;
        BYTE red, green, blue;
    } entries[] = {
        {0, 0, 0, 0},
        {1, 0x33, 0, 0},
        {6, 0, 0x33, 0},
        {36, 0, 0, 0x33},
        {172, 0xCC, 0xCC, 0xCC},
        {173, 0xFF, 0xC9, 0xCC},
        {215, 0xFF, 0xFF, 0xFF},
        {216, 0xCB, 0x93, 0xAB},
        {246, 0xFF, 0xFB, 0xF0},
        {248, 0x80, 0x80, 0x80},
        {255, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& e : entries)
    {
        PALETTEENTRY entry = {};
        // The call answers how many entries it copied, so 1 shows that the index exists.
        ASSERT_EQ(1u, splash.Palette().GetPaletteEntries(e.index, 1, &entry));
        EXPECT_EQ(e.red, entry.peRed) << e.index;
        EXPECT_EQ(e.green, entry.peGreen) << e.index;
        EXPECT_EQ(e.blue, entry.peBlue) << e.index;
    }

    ASSERT_TRUE(splash.Create());
    // With no palette from the bitmap, the window's own one is the palette left to paint with,
    // which is the case wanted here.
    EXPECT_FALSE(splash.HasBitmapPalette());
    CRect client;
    splash.GetClientRect(&client);
    EXPECT_EQ(40, client.Width());
    EXPECT_EQ(30, client.Height());
    // Paints at once; the test runs no message loop that would bring the paint message before the
    // pixel is read.
    splash.RedrawWindow();
    HDC dc = ::GetDC(splash.m_hWnd);
    // The point 20, 15 is the middle of the 40 x 30 client area.
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 20, 15));
    ::ReleaseDC(splash.m_hWnd, dc);
    // After this the object must have let go of its window handle, not merely hidden the window.
    splash.Dismiss();
    EXPECT_EQ(nullptr, splash.m_hWnd);
}

// --- The shell's folder browser ---

std::string SelectedTreeText(HWND tree)
{
    // Reads the text of the tree's selected item. With nothing selected, or when the item cannot
    // be read, the answer is empty, so a caller can go on polling until the selection appears.
    char text[MAX_PATH] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (!item.hItem || !::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return std::string();
    return text;
}

// Starts the browser in a given folder, accepts it and checks the returned path. The two cases
// cover a folder that needs a final backslash added and a drive root that must not get a second
// one.
TEST(VxDirSelectDlg, BrowserReturnsTheSelectedFolderWithABackslash)
{
    // A folder the session had from its start: one made a moment ago may not be in the
    // browser's tree yet under Wine.
    const struct
    {
        std::string start;
        // A part of the item's text is enough: a drive's entry in the tree can carry more than
        // "C:".
        std::string shownAs;
        std::string expected;
    } cases[] = {
        {"C:\\windows\\system32", "system32", "C:\\windows\\system32\\"},
        // A drive root already ends with one.
        {"C:\\", "C:", "C:\\"},
    };
    for (const auto& c : cases)
    {
        CVxDirSelectDlg dialog(SECDirSelectDlg::styleBrowseForFolder, "Where do the clips go?", c.start.c_str());
        bool promptShown = false;
        INT_PTR result = Driven(
            [&](DriverWindow& w) {
                // The prompt exists while the dialog is open, so the script looks for it and
                // leaves the answer in a flag for the check afterwards.
                HWND prompt = ::FindWindowExA(w.Handle(), nullptr, "Static", "Where do the clips go?");
                promptShown = prompt != nullptr;
                // The browser selects the start folder in its tree; OK once the user sees it there.
                HWND tree = ::FindWindowExA(w.Handle(), nullptr, "SysTreeView32", nullptr);
                // Pressing OK before the tree has reached the start folder could return another
                // one. After 10000 without the selection the script gives up with an exception
                // that names the folder.
                if (!WaitUntil([&] { return SelectedTreeText(tree).find(c.shownAs) != std::string::npos; }, 10000))
                    throw std::runtime_error("the tree never selected " + c.shownAs);
                w.Click(IDOK);
            },
            [&] { return dialog.DoModal(); });
        EXPECT_EQ(IDOK, result) << c.start;
        EXPECT_TRUE(promptShown) << c.start;
        EXPECT_EQ(Lower(c.expected), Lower(dialog.GetPathName().GetString()));
    }
}

// Two ways to IDCANCEL: the user's button, and a start folder that does not exist.
TEST(VxDirSelectDlg, BrowserCancelAndAnUnknownStartFolderCancel)
{
    std::string folder = MakeFolder("vx_dirselect");
    CVxDirSelectDlg dialog(SECDirSelectDlg::styleBrowseForFolder, "Where?", folder.c_str());
    EXPECT_EQ(IDCANCEL, Driven([](DriverWindow& w) { w.Click(IDCANCEL); }, [&] { return dialog.DoModal(); }));

    // No driver is running here, so DoModal has to return by itself; a browser that opened would
    // wait for a user.
    CVxDirSelectDlg unknown(SECDirSelectDlg::styleBrowseForFolder, "Where?", "Q:\\no\\such\\folder");
    EXPECT_EQ(IDCANCEL, unknown.DoModal());
}

// --- The folder chooser on the open dialog ---

// Double-clicks the named entry of the dialog's shell view, as a user opens a folder.
void OpenInView(const DriverWindow& w, const char* name)
{
    HWND list = w.ItemOfClass(1, "SysListView32");
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = name;
    // The start index -1 makes the search include the first item; a negative result means that no
    // item has this name.
    int index =
        static_cast<int>(::SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    if (index < 0)
        throw std::runtime_error(std::string("no ") + name + " in the view");
    LVITEMA state = {};
    // The entry is selected and focused first, as a real first click would do, so that the
    // double-click acts on it.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = state.stateMask;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    RECT bounds = {};
    // LVM_GETITEMRECT takes the wanted part of the item in the left field of the rectangle and
    // then overwrites the whole rectangle with the result.
    bounds.left = LVIR_BOUNDS;
    ::SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&bounds));
    // Aims at the middle of the item: bounds of 0 to 100 across and 20 to 36 down give the point
    // 50, 28.
    LPARAM at = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    ::SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
}

// Holds what the script saw while the dialog was open, so the test can check it after the dialog
// has gone. The result and nameVisible start with values the test does not expect, so a script
// that did nothing cannot satisfy those checks.
struct DirectoryRun
{
    int result = -1;
    std::string label;
    std::string shown;
    std::string okText;
    bool nameVisible = true;
    bool typesVisible = false;
    RECT view = {};
    RECT labelRect = {};
    RECT line = {};
    RECT ok = {};
    RECT cancel = {};
};

// Reads the dialog's texts and layout, opens a subfolder in the view and expects its path back.
// Without a filter the file name field and the type list have to be hidden.
TEST(VxGetDirectoryDlg, ShowsTheFolderAndReturnsTheOneOpened)
{
    std::string start = MakeFolder("vx_getdir");
    // Made after its parent, since CreateDirectory creates just the last folder of a path.
    std::string inner = MakeFolder("vx_getdir\\inner");
    char path[MAX_PATH] = "";
    // The buffer is both input and output: it names the start folder and receives the chosen one.
    lstrcpyA(path, start.c_str());
    CVxGetDirectoryDlg dialog;
    DirectoryRun run;
    run.result = Driven(
        [&](DriverWindow& w) {
            // Everything is read before the inner folder is opened, so the folder line still shows
            // the start folder.
            run.label = w.Text(IDC_VX_GET_DIRECTORY_LABEL);
            run.shown = w.Text(IDC_VX_GET_DIRECTORY_EDIT);
            run.okText = w.Text(IDOK);
            run.nameVisible = ::IsWindowVisible(FileNameField(w)) != FALSE;
            run.typesVisible = w.Visible(kFileTypeList);
            run.view = w.Rect(kShellView);
            run.line = w.Rect(IDC_VX_GET_DIRECTORY_EDIT);
            run.labelRect = w.Rect(IDC_VX_GET_DIRECTORY_LABEL);
            run.ok = w.Rect(IDOK);
            run.cancel = w.Rect(IDCANCEL);
            // Opening a folder in the view shows it; OK then takes it.
            OpenInView(w, "inner");
            // The folder line follows the view with a delay. OK pressed too early would return the
            // start folder.
            if (!WaitUntil([&] { return Lower(w.Text(IDC_VX_GET_DIRECTORY_EDIT)) == Lower(inner); }, 10000))
                throw std::runtime_error("the folder line never showed " + inner);
            w.Click(IDOK);
        },
        [&] { return dialog.GetDirectory(nullptr, path, MAX_PATH, nullptr, nullptr, "Choose a folder"); },
        "Choose a folder");
    // GetDirectory answers 1 for a folder taken and 0 otherwise, not a button id.
    EXPECT_EQ(1, run.result);
    EXPECT_EQ("Selected Folder:", run.label);
    EXPECT_EQ(Lower(start), Lower(run.shown));
    EXPECT_EQ("OK", run.okText);
    EXPECT_FALSE(run.nameVisible);
    EXPECT_FALSE(run.typesVisible);
    // Without file types: the view, then the folder line, then OK and Cancel side by side.
    EXPECT_GT(run.labelRect.top, run.view.bottom);
    // The label and the folder line share one row, with the label starting at the view's left
    // edge.
    EXPECT_EQ(run.labelRect.top, run.line.top);
    EXPECT_EQ(run.view.left, run.labelRect.left);
    EXPECT_LT(run.labelRect.right, run.line.left);
    EXPECT_GT(run.ok.top, run.line.bottom);
    EXPECT_EQ(run.ok.top, run.cancel.top);
    EXPECT_LT(run.ok.right, run.cancel.left);
    EXPECT_EQ(Lower(inner), Lower(path));
}

// The path must stay as it was when the user cancels and when the result does not fit the stated
// size. Both cases are expected to answer 0.
TEST(VxGetDirectoryDlg, CancelAndAShortBufferLeaveThePathAlone)
{
    std::string start = MakeFolder("vx_getdir");
    const struct
    {
        const char* name;
        unsigned size;
        int button;
    } cases[] = {
        {"cancel", MAX_PATH, IDCANCEL},
        {"buffer of 10", 10, IDOK},
    };
    for (const auto& c : cases)
    {
        // The array really has MAX_PATH characters even where the call is told 10, so a write past
        // the stated size shows up as a changed path and does not damage the test's own memory.
        char path[MAX_PATH] = "";
        lstrcpyA(path, start.c_str());
        CVxGetDirectoryDlg dialog;
        int result =
            Driven([&](DriverWindow& w) { w.Click(c.button); },
                   [&] { return dialog.GetDirectory(nullptr, path, c.size, nullptr, nullptr, "Choose"); }, "Choose");
        EXPECT_EQ(0, result) << c.name;
        EXPECT_EQ(start, std::string(path)) << c.name;
    }
    CVxGetDirectoryDlg dialog;
    // A null buffer must be refused before a dialog opens, as no driver is there to close one.
    EXPECT_EQ(0, dialog.GetDirectory(nullptr, nullptr, MAX_PATH, nullptr, nullptr, "Choose"));
}

// A caller who passes a filter gets the type list shown, and the index of the type in use is
// handed back through filterIndex.
TEST(VxGetDirectoryDlg, WithAFilterTheTypesStayAndTheIndexComesBack)
{
    std::string start = MakeFolder("vx_getdir");
    char path[MAX_PATH] = "";
    lstrcpyA(path, start.c_str());
    // Names and patterns are separated by zeros, and the list ends with two: the one written out
    // and the one the literal adds.
    static const char filter[] = "Clips\0*.avi\0All files\0*.*\0";
    // The index counts from 1, so 2 stands for "All files". The script does not touch the list,
    // and the same 2 must come back.
    int filterIndex = 2;
    CVxGetDirectoryDlg dialog;
    bool typesVisible = false;
    // The two start with different values, so the comparison below fails if the script did not get
    // to read them.
    LONG typesTop = 0, okTop = 1;
    int result = Driven(
        [&](DriverWindow& w) {
            typesVisible = w.Visible(kFileTypeList);
            typesTop = w.Rect(kFileTypeList).top;
            okTop = w.Rect(IDOK).top;
            w.Click(IDOK);
        },
        [&] { return dialog.GetDirectory(nullptr, path, MAX_PATH, filter, &filterIndex, "Choose"); }, "Choose");
    EXPECT_EQ(1, result);
    EXPECT_TRUE(typesVisible);
    // With types shown, OK stands in the row of the type list and not in a row below the folder
    // line.
    EXPECT_EQ(okTop, typesTop);
    EXPECT_EQ(2, filterIndex);
    EXPECT_EQ(Lower(start), Lower(path));
}

// --- BrowseForFile and BrowseForFiles ---

const char kFilter[] = "Text files|*.txt|All files|*.*|";

// Changes the type, enters a name and accepts, then checks what comes back through the reference
// arguments: the full path, its folder with a final backslash and the type's index.
TEST(VxBrowseForFile, ReturnsThePathItsFolderAndTheTypeInUse)
{
    std::string folder = MakeFolder("vx_browse", {"a.txt", "b.txt"});
    CVxFileUtility utility;
    CString path = "unchanged";
    CString current = folder.c_str();
    int filterIndex = 1;
    std::string caption, okText;
    BOOL chosen = Driven(
        [&](DriverWindow& w) {
            caption = w.Caption();
            okText = w.Text(IDOK);
            // CB_SETCURSEL changes the list without notifying the dialog, so the two notifications
            // a user's choice would cause are sent by hand. The list counts from 0 and filterIndex
            // from 1: entry 1 is expected back as 2.
            HWND types = w.Item(kFileTypeList);
            ::SendMessageA(types, CB_SETCURSEL, 1, 0);
            for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
                ::SendMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(kFileTypeList, code),
                               reinterpret_cast<LPARAM>(types));
            TypeFileName(w, "b.txt");
            w.Click(IDOK);
        },
        [&] {
            return utility.BrowseForFile(nullptr, path, current, kFilter, "txt", filterIndex, TRUE, 0, "Pick a text",
                                         "Take");
        });
    EXPECT_TRUE(chosen);
    EXPECT_EQ("Pick a text", caption);
    EXPECT_EQ("Take", okText);
    EXPECT_EQ(Lower(folder + "\\b.txt"), Lower(path.GetString()));
    EXPECT_EQ(Lower(folder + "\\"), Lower(current.GetString()));
    EXPECT_EQ(2, filterIndex);
}

// Path, folder and index are given recognisable values first, and after a cancel each must still
// hold its own.
TEST(VxBrowseForFile, CancelChangesNothing)
{
    std::string folder = MakeFolder("vx_browse", {"a.txt"});
    CVxFileUtility utility;
    CString path = "unchanged";
    CString current = folder.c_str();
    int filterIndex = 1;
    BOOL chosen = Driven(
        [](DriverWindow& w) { w.Click(IDCANCEL); },
        [&] { return utility.BrowseForFile(nullptr, path, current, kFilter, "txt", filterIndex, FALSE, 0, "", ""); });
    EXPECT_FALSE(chosen);
    EXPECT_STREQ("unchanged", path);
    EXPECT_STREQ(folder.c_str(), current);
    EXPECT_EQ(1, filterIndex);
}

// Covers several names, a single name and a cancel with the multiple-choice dialog.
TEST(VxBrowseForFiles, ReturnsEveryChosenPathAndTheirFolder)
{
    std::string folder = MakeFolder("vx_browse", {"a.txt", "b.txt"});
    const struct
    {
        // Several names are entered in quotes with blanks between them. The folder is then
        // expected without a final backslash, while a single name gives it with one.
        const char* typed;
        std::vector<std::string> expected;
        std::string expectedFolder;
    } cases[] = {
        {"\"a.txt\" \"b.txt\"", {folder + "\\a.txt", folder + "\\b.txt"}, folder},
        {"a.txt", {folder + "\\a.txt"}, folder + "\\"},
    };
    for (const auto& c : cases)
    {
        CVxFileUtility utility;
        CStringArray paths;
        // An earlier entry must be replaced and not added to; if "old" survived, the size check
        // below would find one path too many.
        paths.Add("old");
        CString current = folder.c_str();
        int filterIndex = 1;
        BOOL chosen = Driven(
            [&](DriverWindow& w) {
                TypeFileName(w, c.typed);
                w.Click(IDOK);
            },
            [&] {
                return utility.BrowseForFiles(nullptr, paths, current, kFilter, nullptr, filterIndex, TRUE, 0, "Add",
                                              nullptr);
            });
        EXPECT_TRUE(chosen) << c.typed;
        // Stops the test on a wrong count, because the loop reads paths by the expected size.
        ASSERT_EQ(static_cast<INT_PTR>(c.expected.size()), paths.GetSize()) << c.typed;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Lower(c.expected[i]), Lower(paths[static_cast<INT_PTR>(i)].GetString())) << c.typed;
        EXPECT_EQ(Lower(c.expectedFolder), Lower(current.GetString())) << c.typed;
    }

    CVxFileUtility utility;
    CStringArray paths;
    // After a cancel the same earlier entry has to be kept, so the list may be cleared no sooner
    // than the user accepts.
    paths.Add("old");
    CString current = folder.c_str();
    int filterIndex = 1;
    BOOL chosen = Driven([](DriverWindow& w) { w.Click(IDCANCEL); },
                         [&] {
                             return utility.BrowseForFiles(nullptr, paths, current, kFilter, nullptr, filterIndex, TRUE,
                                                           0, nullptr, nullptr);
                         });
    EXPECT_FALSE(chosen);
    ASSERT_EQ(1, paths.GetSize());
    EXPECT_STREQ("old", paths[0]);
}

} // namespace
