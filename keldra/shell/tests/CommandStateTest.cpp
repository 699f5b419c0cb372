// The command state's worklist commands on the real worklist, files and registry, with their
// prompts answered by the dialog driver.
#include <string>
#include <vector>

#include "CKeldraAppProjectState.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "DialogDriver.h"
#include "KeldraAppConstants.h"
#include "ShellAppFixture.h"
#include "SmallDisk.h"

namespace {

// Compared whole with the text of the prompt, so it must match the program's wording letter for
// letter.
const char kUnsavedText[] = "Current worklist has not been saved, are you sure you want to proceed and loose changes?";

// Reads the whole file in blocks. A file that cannot be opened gives the same empty vector as an
// empty file, so a caller that compares two results must first check that one of them holds bytes.
std::vector<BYTE> FileBytes(const CString& path)
{
    std::vector<BYTE> bytes;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    BYTE buffer[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with a count of 0, so both the result and the count
    // are tested; without the count test the loop would not end.
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    ::CloseHandle(file);
    return bytes;
}

// One prompt: its text is kept and the button clicked.
DialogDriver::Script Answer(std::string& text, int button)
{
    // The string is captured by reference, so it must outlive the driver that runs the script; the
    // button is copied. The text is read before the click, because the click closes the box.
    return [&text, button](DriverWindow& w) {
        text = w.Text(kMessageBoxTextId);
        w.PostClick(button);
    };
}

using CommandStateTest = ShellAppFixture;

TEST_F(CommandStateTest, NewWorklistAsksOnlyForAnUnnamedWorklistWithItems)
{
    struct Case
    {
        const char* name;
        int answer; // 0: no prompt expected
        const char* itemsAfter;
    };
    const Case cases[] = {
        {"No keeps everything", IDNO, "a.avi,b.avi"},
        {"Yes empties and stores the unnamed worklist", IDYES, ""},
    };
    // The Yes case has to stay last: the call after the loop relies on the empty, unnamed worklist
    // it leaves.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Worklist().RemoveAll();
        Worklist().AddFile(m_folder.Path().c_str(), "a.avi");
        Worklist().AddFile(m_folder.Path().c_str(), "b.avi");
        // With the stored value removed first, finding one afterwards proves that this call of
        // NewWorklist wrote it.
        ProgramRegistryKey::DeleteValue("Worklist", "Data");
        std::string prompt;
        DialogDriver driver;
        driver.Expect(Answer(prompt, c.answer), "Kova Scenecraft");
        driver.Start();
        State().NewWorklist();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(kUnsavedText, prompt);
        EXPECT_EQ(c.itemsAfter, ItemNames());
        // Both sides are booleans: after No the value must still be absent, after Yes it must be
        // there again.
        EXPECT_EQ(c.answer == IDYES, !ProgramRegistryKey::ReadValue("Worklist", "Data").empty());
    }
    // Nothing to lose: no prompt, and the empty worklist is stored again.
    ProgramRegistryKey::DeleteValue("Worklist", "Data");
    State().NewWorklist();
    EXPECT_FALSE(ProgramRegistryKey::ReadValue("Worklist", "Data").empty());
}

TEST_F(CommandStateTest, NewWorklistOnANamedUnmodifiedWorklistAsksNothing)
{
    const CString path = MakeWorklistFile("Named.mcw", {"a.avi"});
    State().OpenWorklist(path);
    // These two checks establish the starting point. If the open had failed, the empty worklist
    // and path expected below would prove nothing.
    ASSERT_STREQ(path, m_app.GetWorklistPath());
    ASSERT_EQ("a.avi", ItemNames());
    State().NewWorklist();
    EXPECT_EQ("", ItemNames());
    EXPECT_STREQ("", m_app.GetWorklistPath());
    EXPECT_FALSE(ProgramRegistryKey::ReadValue("Worklist", "Data").empty());
}

TEST_F(CommandStateTest, OpenAsksToSaveAModifiedNamedWorklistAndActsOnTheAnswer)
{
    struct Case
    {
        int answer;
        bool savedFirst;
        const char* itemsAfter;
        bool opened;
    };
    // Cancel must stay last: it leaves First.mcw current with an unsaved item, so the NewWorklist
    // that starts another round would prompt with no driver running to answer.
    const Case cases[] = {
        {IDYES, true, "c.avi", true},
        {IDNO, false, "c.avi", true},
        {IDCANCEL, false, "a.avi,b.avi", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // Both files are written anew in each round, since the Yes round saves a second item into
        // First.mcw and the count check below starts from one.
        const CString first = MakeWorklistFile("First.mcw", {"a.avi"});
        const CString second = MakeWorklistFile("Second.mcw", {"c.avi"});
        // Drops the worklist the previous round left open, so that each round begins unnamed and
        // empty and opens First.mcw afresh.
        State().NewWorklist();
        State().OpenWorklist(first);
        Worklist().AddFile(m_folder.Path().c_str(), "b.avi");
        std::string prompt;
        DialogDriver driver;
        driver.Expect(Answer(prompt, c.answer), "Kova Scenecraft");
        driver.Start();
        State().OpenWorklist(second);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("Save changes to First.mcw?", prompt);
        EXPECT_EQ(c.itemsAfter, ItemNames());
        EXPECT_STREQ(c.opened ? second : first, m_app.GetWorklistPath());
        // What the first file holds now.
        RefPtr<CKeldraProjectModel> stored(new CKeldraProjectModel(m_app));
        // Reads into a separate model, so the check sees what is on disk and leaves the live
        // worklist alone.
        m_app.ReadSerializableFile(first, stored.Get());
        // Two items are a.avi from the file plus the added b.avi; one means the file still holds
        // only a.avi.
        EXPECT_EQ(c.savedFirst ? 2 : 1, stored->GetCount());
    }
}

TEST_F(CommandStateTest, OpeningTheCurrentFileDoesNothingNotEvenAPrompt)
{
    const CString path = MakeWorklistFile("Current.mcw", {"a.avi"});
    State().OpenWorklist(path);
    Worklist().AddFile(m_folder.Path().c_str(), "b.avi");
    CString other = path;
    // The same file spelled in capitals: the comparison with the current path must ignore case.
    other.MakeUpper();
    State().OpenWorklist(other);
    // The file holds only a.avi, so b.avi would be gone had the file been read again.
    EXPECT_EQ("a.avi,b.avi", ItemNames());
    EXPECT_STREQ(path, m_app.GetWorklistPath());
}

TEST_F(CommandStateTest, ASaveThatFailsDuringASwitchIsShownAndKeepsTheOldWorklist)
{
    const CString path = MakeWorklistFile("Gone.mcw", {"a.avi"});
    State().OpenWorklist(path);
    Worklist().AddFile(m_folder.Path().c_str(), "b.avi");
    // The worklist's folder goes away, so its save cannot be written.
    const std::string moved = m_folder.Path() + "-moved";
    ASSERT_TRUE(::MoveFileA(m_folder.Path().c_str(), moved.c_str()));
    AttendedBoxes attended;
    std::string prompt;
    std::string error;
    DialogDriver driver;
    // The expectations follow the order of the boxes: first the question whether to save, then the
    // error that the failed save raises.
    driver.Expect(Answer(prompt, IDYES), "Kova Scenecraft");
    driver.Expect(Answer(error, IDOK), "Kova Scenecraft");
    driver.Start();
    State().NewWorklist();
    EXPECT_EQ("", driver.Finish());
    // Moved back before the remaining checks, so the folder is in its place again whatever they
    // report. The check on the driver above does not end the test, so this line is still reached.
    ASSERT_TRUE(::MoveFileA(moved.c_str(), m_folder.Path().c_str()));
    EXPECT_EQ("Save changes to Gone.mcw?", prompt);
    EXPECT_EQ("Unknown error occurred.", error);
    // The failed save stops NewWorklist before it empties anything, so both the unsaved item and
    // the path survive.
    EXPECT_EQ("a.avi,b.avi", ItemNames());
    EXPECT_STREQ(path, m_app.GetWorklistPath());
}

TEST_F(CommandStateTest, AFailedOpenReadKeepsTheLiveWorklistAndItsPath)
{
    const CString path = MakeWorklistFile("Live.mcw", {"a.avi"});
    State().OpenWorklist(path);
    // Not a worklist file: its signature is wrong.
    const CString bad = PathOf("Bad.mcw");
    HANDLE file = ::CreateFileA(bad, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "not a worklist", 14, &written, nullptr);
    ::CloseHandle(file);
    // Two ways for a read to fail: a file that exists but has the wrong content, and a file that
    // does not exist.
    const CString cases[] = {bad, PathOf("Missing.mcw")};
    for (const CString& target : cases)
    {
        SCOPED_TRACE(target.GetString());
        EXPECT_THROW(State().OpenWorklist(target), CVxException);
        EXPECT_EQ("a.avi", ItemNames());
        EXPECT_STREQ(path, m_app.GetWorklistPath());
        // Import adds to the live worklist instead of replacing it, so a failed one must leave no
        // item behind. It runs against the worklist that the failed open has just left unchanged.
        EXPECT_THROW(State().ImportWorklist(target), CVxException);
        EXPECT_EQ("a.avi", ItemNames());
    }
}

TEST_F(CommandStateTest, SaveWritesTheWorklistExtensionBesideAnotherAndKeepsThePath)
{
    const CString path = MakeWorklistFile("Old.mcw", {"a.avi"});
    State().OpenWorklist(path);
    const CString renamed = PathOf("Old.lst");
    // After the move no Old.mcw exists, so the one read at the end can only come from
    // SaveWorklist.
    ASSERT_TRUE(::MoveFileA(path, renamed));
    // The application's path names the .lst file now, as if it had been opened under that name.
    m_app.SetWorklistPath(renamed);
    Worklist().AddFile(m_folder.Path().c_str(), "b.avi");
    State().SaveWorklist();
    // Saving writes to Old.mcw, yet the application goes on naming Old.lst as its worklist.
    EXPECT_STREQ(renamed, m_app.GetWorklistPath());
    RefPtr<CKeldraProjectModel> stored(new CKeldraProjectModel(m_app));
    m_app.ReadSerializableFile(PathOf("Old.mcw"), stored.Get());
    EXPECT_EQ(2, stored->GetCount());
}

TEST_F(CommandStateTest, AWriteThatFailsPartWayLeavesThePreviousFileIntact)
{
    const std::wstring smallDisk = SmallDiskFolder();
    if (smallDisk.empty())
        GTEST_SKIP() << "the session has no small disk";
    const std::string folder(smallDisk.begin(), smallDisk.end());
    const CString path = (folder + "\\Kept.mcw").c_str();
    // The small worklist is written while there is still room and becomes the previous file that
    // the failed write must not touch.
    RefPtr<CKeldraProjectModel> small(new CKeldraProjectModel(m_app));
    small->AddFile(m_folder.Path().c_str(), "a.avi");
    m_app.WriteSerializableFile(path, small.Get());
    const std::vector<BYTE> before = FileBytes(path);
    // An unreadable file would also give no bytes, and the comparison at the end could then pass
    // with nothing on either side.
    ASSERT_FALSE(before.empty());
    // Far more than the disk holds once it is nearly full.
    RefPtr<CKeldraProjectModel> large(new CKeldraProjectModel(m_app));
    // The number makes each name different, from "recording number 0.avi" to "recording number
    // 399.avi".
    for (int i = 0; i < 400; ++i)
        large->AddFile(m_folder.Path().c_str(), ("recording number " + std::to_string(i) + ".avi").c_str());
    {
        // The filler lives only in this block, around the one write that has to fail.
        DiskFiller filler(smallDisk, 4096);
        EXPECT_THROW(m_app.WriteSerializableFile(path, large.Get()), CVxException);
    }
    EXPECT_EQ(before, FileBytes(path));
    // The failed write must not leave its unfinished copy, Kept.mcw.partial, beside the target
    // either.
    EXPECT_FALSE(CVxFileUtility().FileExists(path + ".partial"));
    ::DeleteFileA(path);
}

TEST_F(CommandStateTest, ARecentWorklistThatIsGoneIsShownAndDropped)
{
    const CString path = MakeWorklistFile("Recent.mcw", {"a.avi"});
    State().OpenWorklist(path);
    // Makes the file no longer the current one; opening the current file does nothing, and the
    // missing file would go unnoticed.
    State().NewWorklist();
    // With exactly one entry, the first recent-file command below is sure to mean this worklist.
    ASSERT_EQ(1, m_app.m_pRecentFileList->GetCount());
    ::DeleteFileA(path);
    AttendedBoxes attended;
    std::string error;
    DialogDriver driver;
    driver.Expect(Answer(error, IDOK), "Kova Scenecraft");
    driver.Start();
    // The command counts as handled even though the load fails; the failure is reported only
    // through the box.
    EXPECT_TRUE(m_app.OnOpenRecentFile(ID_FILE_MRU_FILE1));
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("The recently opened worklist \"" + std::string(path.GetString()) + "\" couldn't be loaded.", error);
    EXPECT_EQ(0, m_app.m_pRecentFileList->GetCount());
}

TEST_F(CommandStateTest, EnableTestsFollowTheSelection)
{
    Worklist().AddFile(m_folder.Path().c_str(), "a.avi");
    Worklist().AddFile(m_folder.Path().c_str(), "b.asf");
    struct Case
    {
        // One entry per item in worklist order, nonzero for selected: {0, 1} selects only b.asf.
        std::vector<int> selection;
        BOOL play, info, capture, speedUp;
    };
    // All four commands need exactly one selected item. Speeding up also depends on which item it
    // is: a.avi allows it, b.asf does not.
    const Case cases[] = {
        {{0, 0}, FALSE, FALSE, FALSE, FALSE},
        {{1, 0}, TRUE, TRUE, TRUE, TRUE},
        {{0, 1}, TRUE, TRUE, TRUE, FALSE},
        {{1, 1}, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.selection));
        SelectItems(Worklist(), c.selection);
        EXPECT_EQ(c.play, State().CanPlaySelectedItem());
        EXPECT_EQ(c.info, State().CanShowSelectedItemInfo());
        EXPECT_EQ(c.capture, State().CanStartCapturing());
        EXPECT_EQ(c.speedUp, State().CanSpeedUpSelectedItem());
        // Idle: every command that needs no selection is on.
        EXPECT_TRUE(State().CanNewWorklist() && State().CanOpenWorklist() && State().CanSaveWorklistAs() &&
                    State().CanImportWorklist() && State().CanExportWorklist() && State().CanAddExistingVideos() &&
                    State().CanNewVideoRecording() && State().CanShowWorklist());
    }
    // The two added items have not been saved yet; once SaveWorklist has run there is nothing left
    // to save and the command goes off.
    EXPECT_TRUE(State().CanSaveWorklist());
    State().SaveWorklist();
    EXPECT_FALSE(State().CanSaveWorklist());
}

TEST_F(CommandStateTest, ItemOperationsReachTheItemOnlyWhenExactlyOneIsSelected)
{
    // Neither file exists, so an operation that reaches its item ends in the item's refusal.
    Worklist().AddFile(m_folder.Path().c_str(), "a.avi");
    Worklist().AddFile(m_folder.Path().c_str(), "b.avi");
    // Member pointers let the same three operations run under each selection, which makes nine
    // calls in all.
    typedef void (CKeldraAppState::*Operation)();
    const Operation operations[] = {&CKeldraAppState::PlaySelectedItemNormal,
                                    &CKeldraAppState::PlaySelectedItemFullScreen,
                                    &CKeldraAppState::ShowSelectedItemInfo};
    struct Case
    {
        std::vector<int> selection;
        bool reachesItem;
    };
    const Case cases[] = {{{0, 0}, false}, {{0, 1}, true}, {{1, 1}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.selection));
        SelectItems(Worklist(), c.selection);
        for (Operation operation : operations)
        {
            // Stays false when the operation returns quietly, as it must with no item or two items
            // selected. Only the item's own refusal is caught, so another exception fails the
            // test.
            bool refused = false;
            try
            {
                (State().*operation)();
            }
            catch (const CVxItemNotFoundException& e)
            {
                refused = true;
                EXPECT_STREQ("File not found.", e.GetText());
            }
            EXPECT_EQ(c.reachesItem, refused);
        }
    }
}

TEST_F(CommandStateTest, AddFilePathAddsEachPathOnceAndAWorklistFileAddsItsItems)
{
    const CString first = PathOf("one.avi");
    // AddFilePath is called through the derived type. The cast is unchecked, so it relies on the
    // fixture's state really being a CKeldraAppProjectState.
    EXPECT_EQ(0, static_cast<CKeldraAppProjectState&>(State()).AddFilePath(first));
    CString upper = first;
    upper.MakeUpper();
    // The repeated path also returns 0: a duplicate is skipped without being reported as an error.
    EXPECT_EQ(0, static_cast<CKeldraAppProjectState&>(State()).AddFilePath(upper));
    const CString list = MakeWorklistFile("List.mcw", {"one.avi", "two.avi"});
    static_cast<CKeldraAppProjectState&>(State()).AddItemsOfWorklistFile(list);
    // Of the list's two items one.avi is already present, so only two.avi is added, and the first
    // spelling of the name is kept.
    EXPECT_EQ("one.avi,two.avi", ItemNames());
    try
    {
        static_cast<CKeldraAppProjectState&>(State()).AddItemsOfWorklistFile(PathOf("Missing.mcw"));
        // Without this line the test would pass if no exception came, since the text is checked
        // only in the handler.
        ADD_FAILURE() << "a missing file was read";
    }
    catch (const CVxException& error)
    {
        EXPECT_STREQ("Failed to import worklist file.", error.GetText());
    }
}

} // namespace
