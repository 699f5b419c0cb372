// The application's recent-file list: kept in its registry section, newest first, four at most,
// and shown in the File menu from the placeholder item on.
#include <gtest/gtest.h>

#include <windows.h>

#include "CMenu.h"
#include "CMenuCmdUI.h"
#include "CWinApp.h"

namespace {

const char kCompany[] = "Kova Recent File Test";
// Spells out the key the application should write to, so the tests read the registry directly and
// not through the list.
const char kSectionKey[] = "Software\\Kova Recent File Test\\KfwControlsTest\\Recent File List";

class RecentFileListTest : public ::testing::Test
{
protected:
    CWinApp* app = AfxGetApp();

    void SetUp() override
    {
        // The company key must be set before the list is loaded, because loading reads from the
        // place it names.
        app->SetRegistryKey(kCompany);
        app->LoadStdProfileSettings(4);
    }
    void TearDown() override
    {
        // The application object is shared, so the list is dropped and the key removed to let the
        // next test start empty.
        app->m_pRecentFileList.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kova Recent File Test");
    }

    static CString StoredEntry(const char* entry)
    {
        char value[MAX_PATH] = "";
        DWORD size = sizeof value;
        // A missing entry, a value that is not a string and one too long for the buffer are all
        // reported as "(none)".
        if (::RegGetValueA(HKEY_CURRENT_USER, kSectionKey, entry, RRF_RT_REG_SZ, nullptr, value, &size) !=
            ERROR_SUCCESS)
            return CString("(none)");
        return CString(value);
    }
};

TEST_F(RecentFileListTest, FiveAddsKeepTheFourNewestInTheRegistry)
{
    // Five names for four places: e is added last and comes first, while a, the oldest, falls out.
    const char* files[] = {"C:\\a.mcw", "C:\\b.mcw", "C:\\c.mcw", "C:\\d.mcw", "C:\\e.mcw"};
    for (const char* file : files)
        app->AddToRecentFileList(file);
    app->SaveStdProfileSettings();
    EXPECT_STREQ("C:\\e.mcw", StoredEntry("File1"));
    EXPECT_STREQ("C:\\d.mcw", StoredEntry("File2"));
    EXPECT_STREQ("C:\\c.mcw", StoredEntry("File3"));
    EXPECT_STREQ("C:\\b.mcw", StoredEntry("File4"));
    EXPECT_STREQ("(none)", StoredEntry("File5"));

    // Adding a known name moves it up; a new list reads what was stored.
    app->AddToRecentFileList("c:\\C.MCW");
    // The list was e, d, c, b. Adding c again in other letters gives C, e, d, b, so index 3 is b
    // and three names remain.
    app->m_pRecentFileList->Remove(3);
    app->SaveStdProfileSettings();
    app->LoadStdProfileSettings(4);
    ASSERT_EQ(3, app->m_pRecentFileList->GetCount());
    // The name matched without regard to case, and the newer spelling replaced the older one.
    EXPECT_STREQ("c:\\C.MCW", (*app->m_pRecentFileList)[0]);
    EXPECT_STREQ("C:\\e.mcw", (*app->m_pRecentFileList)[1]);
    EXPECT_STREQ("C:\\d.mcw", (*app->m_pRecentFileList)[2]);
    // Saving a shorter list must also remove the stored entry that no longer has a name.
    EXPECT_STREQ("(none)", StoredEntry("File4"));
}

TEST_F(RecentFileListTest, AnEntryThatDoesNotOpenLeavesTheList)
{
    app->AddToRecentFileList("C:\\gone.mcw");
    app->AddToRecentFileList("C:\\kept.mcw");
    // The framework opens no documents: the command for the second entry fails and drops it.
    EXPECT_TRUE(app->OnCmdMsg(ID_FILE_MRU_FILE1 + 1, static_cast<int>(CN_COMMAND), nullptr, nullptr));
    ASSERT_EQ(1, app->m_pRecentFileList->GetCount());
    EXPECT_STREQ("C:\\kept.mcw", (*app->m_pRecentFileList)[0]);
}

TEST_F(RecentFileListTest, LongPathsAreShortenedToThirtyCharactersKeepingTheName)
{
    // The path has 41 characters, so it must lose some of its middle; the checks want the drive
    // root and the 8-character file name intact.
    app->AddToRecentFileList("C:\\Documents\\Recordings\\Projects\\demo.mcw");
    CString shown = app->m_pRecentFileList->GetDisplayName(0);
    EXPECT_LE(shown.GetLength(), 30);
    EXPECT_STREQ("demo.mcw", shown.Right(8));
    EXPECT_STREQ("C:\\", shown.Left(3));
}

// The File menu: Open, the placeholder, a separator and Exit.
struct FileMenu
{
    CMenu menu;
    FileMenu()
    {
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 100, "&Open");
        menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, 101, "E&xit");
    }
    CString Text(int index)
    {
        char text[128] = "";
        ::GetMenuStringA(menu.m_hMenu, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
        return CString(text);
    }
    // Items are addressed by position, because the update inserts and removes entries between Open
    // and the separator.
    BOOL Grayed(int index) { return (menu.GetMenuState(static_cast<UINT>(index), MF_BYPOSITION) & MF_GRAYED) != 0; }
};

TEST_F(RecentFileListTest, MenuUpdateFillsTheEntriesOrDisablesThePlaceholder)
{
    FileMenu file;
    CMenuCmdUI state;
    state.UpdatePopup(&file.menu, nullptr, app, TRUE);
    // An empty list keeps the placeholder as it is, grayed, so the menu still has its four items.
    ASSERT_EQ(4, file.menu.GetMenuItemCount());
    EXPECT_STREQ("Recent File", file.Text(1));
    EXPECT_TRUE(file.Grayed(1));

    app->AddToRecentFileList("C:\\one.mcw");
    app->AddToRecentFileList("C:\\two.mcw");
    state.UpdatePopup(&file.menu, nullptr, app, TRUE);
    // Two names take the place of one placeholder: 4 - 1 + 2 = 5.
    ASSERT_EQ(5, file.menu.GetMenuItemCount());
    EXPECT_STREQ("&1 C:\\two.mcw", file.Text(1));
    EXPECT_STREQ("&2 C:\\one.mcw", file.Text(2));
    EXPECT_FALSE(file.Grayed(1));
    EXPECT_FALSE(file.Grayed(2));
    // The inserted items get consecutive ids, so the offset from ID_FILE_MRU_FILE1 is the index in
    // the list.
    EXPECT_EQ(ID_FILE_MRU_FILE1 + 1, file.menu.GetMenuItemID(2));

    app->m_pRecentFileList->Remove(0);
    // The remaining name moved up to index 0, so the same call removes it as well.
    app->m_pRecentFileList->Remove(0);
    state.UpdatePopup(&file.menu, nullptr, app, TRUE);
    ASSERT_EQ(4, file.menu.GetMenuItemCount());
    // The entries had overwritten the placeholder's text, so it must have been kept to be put back
    // now.
    EXPECT_STREQ("Recent File", file.Text(1));
    EXPECT_TRUE(file.Grayed(1));

    // No list at all also disables the placeholder.
    app->m_pRecentFileList.reset();
    state.UpdatePopup(&file.menu, nullptr, app, TRUE);
    EXPECT_TRUE(file.Grayed(1));
}

} // namespace
