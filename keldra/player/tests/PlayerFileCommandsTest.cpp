// The Open URL dialog on its own and File > Open > URL... and File... of the player, run through
// the dialog driver: what the user types or picks is opened; Cancel or an empty address opens
// nothing; the file dialog starts on the current name with the caller's filter; a file that
// cannot be played says so.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CMMPlayerDlg.h"
#include "CMMPlayerOpenURLDlg.h"
#include "CPlayerState.h"
#include "CVxExceptionKinds.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "NarrowText.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "ScriptedPlayControl.h"
#include "TempPath.h"

namespace {

// The Open URL dialog's address edit.
const int kUrlEdit = 1015;
// The system file dialog's file name box and file type list.
const int kFileNameBox = 1148;
const int kFileTypeList = 1136;

std::string SelectedText(HWND combo)
{
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[256] = "";
    if (item >= 0)
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
}

class PlayerFileCommandsTest : public ::testing::Test
{
protected:
    ComApartment apartment{COINIT_APARTMENTTHREADED};
    ScriptedPlayControl control;
    ScriptedPlayControlRegistration registration{control};

    void SetUp() override { ASSERT_TRUE(registration.Registered()); }

    size_t Opens(const std::string& name) const
    {
        return static_cast<size_t>(std::count(control.calls.begin(), control.calls.end(), "Source " + name));
    }
};

TEST_F(PlayerFileCommandsTest, TheOpenUrlDialogHandsTheAddressBackOnlyOnOk)
{
    const struct
    {
        const char* typed;
        int button;
        INT_PTR result;
        const char* after;
    } cases[] = {
        {"http://media.example/clip.asf", IDOK, IDOK, "http://media.example/clip.asf"},
        {"", IDOK, IDOK, ""},
        {"mms://media.example/live", IDCANCEL, IDCANCEL, "unchanged"},
    };
    for (const auto& c : cases)
    {
        CString url("unchanged");
        std::string caption, label, initial;
        bool help = false;
        CMMPlayerOpenURLDlg dialog(nullptr);
        dialog.SetResultString(&url);
        DialogDriver driver;
        driver.Expect([&](DriverWindow& window) {
            caption = window.Caption();
            help = window.Exists(ID_MMPLAYER_HELP);
            initial = window.Text(kUrlEdit);
            window.SetText(kUrlEdit, c.typed);
            window.Click(c.button);
        });
        driver.Start();
        EXPECT_EQ(c.result, dialog.DoModal()) << c.typed;
        EXPECT_EQ("", driver.Finish()) << c.typed;
        EXPECT_EQ("Open URL", caption);
        // The program's build offers Help; the library's has none.
        EXPECT_TRUE(help);
        EXPECT_EQ("", initial);
        EXPECT_EQ(c.after, std::string(url)) << c.typed;
    }
    CMMPlayerOpenURLDlg dialog(nullptr);
    EXPECT_THROW(dialog.SetResultString(nullptr), CVxInvalidArgumentException);
}

TEST_F(PlayerFileCommandsTest, OpenUrlOpensWhatWasTyped)
{
    const struct
    {
        const char* typed;
        int button;
        bool opens;
    } cases[] = {
        {"http://media.example/clip.asf", IDOK, true},
        {"", IDOK, false},
        {"http://media.example/other.asf", IDCANCEL, false},
    };
    for (const auto& c : cases)
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        control.calls.clear();
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& window) {
                window.SetText(kUrlEdit, c.typed);
                window.Click(c.button);
            },
            "Open URL");
        driver.Start();
        SendMessageA(player.m_hWnd, WM_COMMAND, ID_MMPLAYER_OPEN_URL, 0);
        EXPECT_EQ("", driver.Finish()) << c.typed;
        EXPECT_EQ(c.opens ? 1u : 0u, Opens(c.typed)) << c.typed;
        EXPECT_EQ(c.opens ? c.typed : "", std::string(player.GetFileName())) << c.typed;
        EXPECT_EQ(c.opens, player.GetState()->IsFile() != 0) << c.typed;
        player.DestroyWindow();
    }
}

TEST_F(PlayerFileCommandsTest, OpenFileStartsOnTheCurrentNameWithTheFilterAndOpensThePick)
{
    TempPath current(L"player-current.avi");
    TempPath picked(L"player-picked.avi");
    for (const TempPath* file : {&current, &picked})
    {
        HANDLE handle = CreateFileW(file->Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        CloseHandle(handle);
    }
    const std::string currentName = Narrow(current.Path());
    const std::string pickedName = Narrow(picked.Path());
    const struct
    {
        const char* filter; // empty: the player's own
        const char* shownType;
        HRESULT openResult;
        const char* box; // null: no box
    } cases[] = {
        {"", "All Files (*.*)", S_OK, nullptr},
        {"Recordings (*.avi)|*.avi|All Files (*.*)|*.*||", "Recordings (*.avi)", S_OK, nullptr},
        {"", "All Files (*.*)", static_cast<HRESULT>(0x80040265), "Can't play file"},
    };
    for (const auto& c : cases)
    {
        CMMPlayerDlg player(nullptr, 0x10E3BF, nullptr);
        player.SetOpenFileFilter(c.filter);
        ASSERT_TRUE(player.Create(IDD_MMPLAYER));
        player.SetFileName(currentName.c_str(), TRUE);
        control.sourceResult = c.openResult;
        control.calls.clear();
        std::string shownName, shownType, boxText;
        std::string failures;
        {
            AttendedRun attended;
            DialogDriver driver;
            driver.Expect([&](DriverWindow& window) {
                HWND name = window.ItemOfClass(kFileNameBox, "Edit");
                shownName = name ? WindowCaption(name) : "(no name box)";
                shownType = SelectedText(window.Item(kFileTypeList));
                if (name)
                    SetWindowTextA(name, pickedName.c_str());
                window.PostClick(IDOK);
            });
            if (c.box)
                driver.Expect([&](DriverWindow& box) {
                    boxText = BoxText(box.Handle());
                    box.Click(IDOK);
                });
            driver.Start();
            SendMessageA(player.m_hWnd, WM_COMMAND, ID_MMPLAYER_OPEN_FILE, 0);
            failures = driver.Finish();
        }
        control.sourceResult = S_OK;
        EXPECT_EQ("", failures) << c.shownType;
        // The dialog shows the current name (its folder is where it starts).
        EXPECT_NE(std::string::npos, currentName.find(shownName)) << shownName;
        EXPECT_FALSE(shownName.empty());
        EXPECT_EQ(c.shownType, shownType);
        EXPECT_EQ(1u, Opens(pickedName)) << c.shownType;
        EXPECT_EQ(c.box ? "" : pickedName, std::string(player.GetFileName()));
        EXPECT_EQ(c.box ? c.box : "", boxText);
        player.DestroyWindow();
    }
}

} // namespace
