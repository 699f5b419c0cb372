// The worklist on real files: adding, renaming, removing and deleting items, the selection, and
// the worklist file written and read through a disk file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CFile.h"
#include "CVxExceptionKinds.h"
#include "KeldraWorklistMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "WorklistTestSupport.h"

namespace {

// Tests compare these texts whole with what the exception carries. The first two differ only in
// "add new item" and "rename item", which shows whether the add or the rename did the refusing.
const char kAlreadyListedText[] = "Can't add new item, file already exist in the worklist.";
const char kRenameListedText[] = "Can't rename item, file already exist in the worklist.";
const char kBlankNameText[] = "Can't add new item, file name can't be blank.";
const char kEmptyNewNameText[] = "Invalid file name.\n File name can't be blank.";
const char kTooLongText[] = "Invalid file name.\n File name is too long. Please select smaller file name.";

CArray<int> Indices(std::initializer_list<int> values)
{
    CArray<int> indices;
    for (int value : values)
    {
        indices.Add(value);
    }
    return indices;
}

std::vector<std::string> Names(CKeldraProjectModel* worklist)
{
    std::vector<std::string> names;
    for (int i = 0; i < worklist->GetCount(); ++i)
    {
        names.push_back(static_cast<LPCTSTR>(worklist->GetItem(i)->GetFileName()));
    }
    return names;
}

// The text a CVxException carries, or "none" when the call throws nothing.
template <class Call>
std::string ThrownText(Call call)
{
    // An empty result is not the same as "none": it means a CVxException was thrown with no text.
    // An exception of another type, such as the CArchiveException pointer an archive throws,
    // passes through to the caller.
    try
    {
        call();
    }
    catch (const CVxException& e)
    {
        return e.GetText();
    }
    return "none";
}

class WorklistModelTest : public ::testing::Test
{
protected:
    // Recording starts on an empty worklist before the test body, so a test that adds items first
    // must clear the recorder before it counts notices.
    void SetUp() override { recording = Observe(*worklist.Get(), &recorder); }
    void TearDown() override { recording.End(); }

    // Writes the worklist to a file of the test folder and gives back its bytes.
    std::string Store(const char* name)
    {
        const CString path = folder.File(name);
        {
            CFile file(path, CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            worklist->Serialize(ar);
            // Close flushes what the archive still buffers while the file is open. The end of the
            // block then closes the file, so ReadFile sees all the bytes.
            ar.Close();
        }
        return ReadFile(path);
    }
    // Reads the bytes into the worklist through a disk file.
    void Load(const std::string& bytes)
    {
        const CString path = folder.File("load.mcw");
        {
            // The block closes the writing handle before the same path is opened for reading.
            CFile file(path, CFile::modeCreate | CFile::modeWrite);
            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        CFile file(path, CFile::modeRead);
        // Declared after the file, so the archive is destroyed before it, also when Serialize
        // throws. Such an exception goes on to the test. The list is not emptied here: a test that
        // needs an empty one calls RemoveAll first.
        CArchive ar(&file, CArchive::load);
        worklist->Serialize(ar);
    }

    // Members are built in this order: the worklist takes the services in its initializer, so they
    // must come first.
    TestServices services;
    WorklistHolder worklist{services};
    WorklistRecorder recorder;
    Registration recording;
    TestFolder folder{"worklist_model"};
};

TEST_F(WorklistModelTest, AddFileAcceptsPathsUpTo259Characters)
{
    // folder + separator + "take.avi": 9 characters after the folder.
    const CString longFolder = "C:\\" + CString(std::string(259 - 9 - 3, 'f').c_str());
    // The folder is 3 + 247 = 250 characters. With the separator and the 8 of the name the path is
    // exactly 259, and one more "g" makes the 260 that is refused.
    EXPECT_EQ(worklist->AddFile(longFolder, "take.avi"), 0);
    EXPECT_EQ(worklist->GetItem(0)->GetFullPath().GetLength(), 259);
    EXPECT_EQ(ThrownText([&] { worklist->AddFile(longFolder + "g", "take.avi"); }), kTooLongText);
    EXPECT_EQ(worklist->GetCount(), 1);

    // An extension no format records becomes AVI; a path listed in other letter case is refused.
    EXPECT_EQ(worklist->AddFile(folder.Path(), "notes.txt"), 1);
    EXPECT_STREQ(static_cast<LPCTSTR>(worklist->GetItem(1)->GetFileName()), "notes.avi");
    EXPECT_EQ(ThrownText([&] { worklist->AddFile(folder.Path(), "NOTES.AVI"); }), kAlreadyListedText);
    // CreateItem only makes the item; the list takes it in AddItem, where the missing name is
    // refused.
    RefPtr<CKeldraItemModel> blank = worklist->CreateItem();
    EXPECT_EQ(ThrownText([&] { worklist->AddItem(blank.Get()); }), kBlankNameText);
    EXPECT_EQ(worklist->GetCount(), 2);
    // Two adds succeeded and three were refused, so a count of 2 also shows that a refusal sends
    // no notice.
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 2u);
    EXPECT_TRUE(worklist->m_modified);
}

TEST_F(WorklistModelTest, RenameItemCases)
{
    worklist->AddFile(folder.Path(), "take1.asf");
    worklist->AddFile(folder.Path(), "take2.avi");
    // Only the first item gets a file on disk; take2.avi is merely listed. The content "one" later
    // identifies the file that moved.
    WriteFile(folder.File("take1.asf"), "one");
    // The two adds set the flag and sent notices. Both are reset so that what follows tells of the
    // renames alone.
    worklist->m_modified = FALSE;
    recorder.Clear();

    // Letter case alone: nothing at all.
    worklist->RenameItem(0, "TAKE1.ASF");
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"take1.asf", "take2.avi"}));
    EXPECT_TRUE(recorder.Received().empty());
    EXPECT_FALSE(worklist->m_modified);

    // Refusals leave everything as it was.
    EXPECT_EQ(ThrownText([&] { worklist->RenameItem(0, ""); }), kEmptyNewNameText);
    EXPECT_EQ(ThrownText([&] { worklist->RenameItem(0, CString(std::string(260, 'n').c_str())); }), kTooLongText);
    // The empty text is a thrown exception, not a silent return, which would give "none". An index
    // past the end, 5 in a list of two, is refused the same way.
    EXPECT_EQ(ThrownText([&] { worklist->RenameItem(-1, "x.avi"); }), "") << "nothing selected";
    EXPECT_EQ(ThrownText([&] { worklist->RenameItem(5, "x.avi"); }), "");
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"take1.asf", "take2.avi"}));
    EXPECT_TRUE(recorder.Received().empty());

    // "Take2" becomes "Take2.asf" and so does not collide with the listed take2.avi: the extension
    // is part of the compared path.
    worklist->RenameItem(0, "Take2");
    // Without an extension the item keeps its own; the file moves along and the item's index is
    // announced.
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"Take2.asf", "take2.avi"}));
    EXPECT_EQ(ReadFile(folder.File("Take2.asf")), "one");
    EXPECT_TRUE(worklist->m_modified);
    // A fatal check, because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.Received().empty());
    EXPECT_EQ(recorder.Received().back().typeId, WorklistItemChangedMessageId);
    EXPECT_EQ(recorder.Received().back().index, 0);

    // The renamed path is what the list now refuses.
    EXPECT_EQ(ThrownText([&] { worklist->RenameItem(1, "take2.ASF"); }), kRenameListedText);
    EXPECT_EQ(ThrownText([&] { worklist->AddFile(folder.Path(), "take2.asf"); }), kAlreadyListedText);
    // The path the first item had before its rename can be listed again, as the third entry.
    EXPECT_EQ(worklist->AddFile(folder.Path(), "take1.asf"), 2);
}

TEST_F(WorklistModelTest, SelectionAndRemoval)
{
    for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
    {
        worklist->AddFile(folder.Path(), name);
    }
    recorder.Clear();
    // A selection holds one entry for each item in list order, so three entries do not fit four
    // items.
    worklist->SetSelection(Indices({0, 1, 0}));
    EXPECT_EQ(worklist->GetSelectedCount(), 0) << "wrong length: nothing changes";
    EXPECT_TRUE(recorder.Received().empty());
    // Entries are flags, not indices: zero leaves an item unselected and any other value selects
    // it. The 1 and the 7 therefore select items 1 and 3.
    worklist->SetSelection(Indices({0, 1, 0, 7}));
    EXPECT_EQ(recorder.Count(WorklistSelectionChangedMessageId), 1u);
    CArray<int> selected;
    worklist->GetSelectedIndices(selected);
    ASSERT_EQ(selected.GetSize(), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    // -1 stands for the first selected item, here 1. An index past the end resolves to -1, whereas
    // SelectOnly throws for it.
    EXPECT_EQ(worklist->ResolveIndex(-1), 1);
    EXPECT_EQ(worklist->ResolveIndex(4), -1);
    EXPECT_THROW(worklist->SelectOnly(4), CVxInvalidArgumentException);

    // -1 removes the first selected item, each time it is met.
    RefPtr<CKeldraItemModel> removed = worklist->GetItem(1);
    worklist->RemoveItems(Indices({-1}));
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"a.avi", "c.avi", "d.avi"}));
    // After b.avi went, only d.avi is still selected. The first -1 takes it, and the second finds
    // nothing selected and leaves the list alone.
    worklist->RemoveItems(Indices({-1, -1}));
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"a.avi", "c.avi"}));
    worklist->RemoveItems(Indices({-1}));
    EXPECT_EQ(worklist->GetCount(), 2) << "nothing selected: nothing removed";
    // Three calls removed only two items, so the notices are not one for each removed item.
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 3u);

    // A removed item still reports to the worklist: its change is a change of the list.
    recorder.Clear();
    worklist->m_modified = FALSE;
    // The item no longer has an index in the list, so the general notice comes instead of the one
    // that names an item.
    removed->SetFileName("b2.avi");
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 1u);
    EXPECT_EQ(recorder.Count(WorklistItemChangedMessageId), 0u);
    EXPECT_TRUE(worklist->m_modified);
    // Its old path is free again.
    EXPECT_EQ(worklist->AddFile(folder.Path(), "b.avi"), 2);

    worklist->SelectOnly(2);
    EXPECT_EQ(worklist->GetFirstSelectedIndex(), 2);
    EXPECT_EQ(worklist->GetSelectedCount(), 1);
    recorder.Clear();
    worklist->RemoveAll();
    worklist->RemoveAll();
    EXPECT_EQ(worklist->GetCount(), 0);
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 1u) << "an empty list is not emptied again";
}

TEST_F(WorklistModelTest, DeletesFilesToTheTrashOrForGood)
{
    const CString trash = TrashFilesFolder();
    // Names of this process alone, so that no other run's trash entry answers for ours.
    const CString stamp = CString(std::to_string(GetCurrentProcessId()).c_str());
    const CString recycled = "recycled_" + stamp + ".avi";
    const CString gone = "gone_" + stamp + ".avi";
    worklist->AddFile(folder.Path(), recycled);
    worklist->AddFile(folder.Path(), gone);
    worklist->AddFile(folder.Path(), "never_written.avi");
    WriteFile(folder.File(recycled), "r");
    WriteFile(folder.File(gone), "g");

    // Item 0 has a file and item 2 never had one, so one call covers both a file to move and a
    // missing one. FALSE asks for the trash, TRUE below for deletion for good.
    worklist->DeleteFilesOfItems(Indices({0, 2}), FALSE);
    EXPECT_EQ(GetFileAttributesA(folder.File(recycled)), INVALID_FILE_ATTRIBUTES);
    worklist->DeleteFilesOfItems(Indices({1}), TRUE);
    EXPECT_EQ(GetFileAttributesA(folder.File(gone)), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(worklist->GetCount(), 3) << "the items stay listed";
    // No file left: nothing to do, no failure.
    worklist->DeleteFilesOfItems(Indices({0, 1, 2}), FALSE);

    // The skip comes this late so that the checks that need no trash folder run in either case.
    if (trash.IsEmpty())
    {
        GTEST_SKIP() << "XDG_DATA_HOME is not set: the trash is not ours to look into";
    }
    // The content shows that the file was moved whole. The other one, deleted for good, must have
    // left no entry.
    EXPECT_EQ(ReadFile(trash + recycled), "r");
    EXPECT_EQ(GetFileAttributesA(trash + gone), INVALID_FILE_ATTRIBUTES);
    // The trash lies outside the test folder, so the test takes its own entry out again.
    DeleteFileA(trash + recycled);
}

TEST_F(WorklistModelTest, WorklistFileRoundTrip)
{
    // The 33 bytes are a length byte (0x18 = 24), the 24 signature characters, the adding flag and
    // the item count, each four bytes with the lowest first. The explicit length is needed because
    // the string holds zero bytes. A new worklist has the flag on.
    EXPECT_EQ(Store("empty.mcw"), std::string("\x18KOVA SCENECRAFT WORKLIST\x01\0\0\0\0\0\0\0", 33));

    worklist->AddFile(folder.Path(), "one.avi");
    worklist->AddFile("", "two.asf");
    worklist->m_addCapturedFiles = FALSE;
    const std::string bytes = Store("two.mcw");
    // The adds had set the flag; storing clears it.
    EXPECT_FALSE(worklist->m_modified);
    const std::string folderText = static_cast<LPCTSTR>(folder.Path());
    // Each item is its folder and then its name, each behind a length byte; an empty folder is a
    // lone zero byte. Writing the folder's length as one byte holds only while the path is shorter
    // than 255 characters.
    const std::string expected = std::string("\x18KOVA SCENECRAFT WORKLIST\0\0\0\0\x02\0\0\0", 33) +
                                 static_cast<char>(folderText.size()) + folderText + "\x07one.avi" +
                                 std::string("\0\x07", 2) + "two.asf";
    EXPECT_EQ(bytes, expected);

    TestServices otherServices;
    WorklistHolder other(otherServices);
    {
        const CString path = folder.File("two.mcw");
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        other->Serialize(ar);
    }
    EXPECT_EQ(Names(other.Get()), (std::vector<std::string>{"one.avi", "two.asf"}));
    EXPECT_STREQ(static_cast<LPCTSTR>(other->GetItem(0)->GetFolder()), folderText.c_str());
    // A new worklist starts with this on, so FALSE can only have come from the file.
    EXPECT_FALSE(other->m_addCapturedFiles);
    EXPECT_FALSE(other->m_modified);
}

TEST_F(WorklistModelTest, LoadFailures)
{
    // Length byte, signature and adding flag: 1 + 24 + 4 = 29 bytes. Each case appends its own
    // item count and items.
    const std::string header("\x18KOVA SCENECRAFT WORKLIST\x01\0\0\0", 29);
    worklist->AddFile(folder.Path(), "kept.avi");

    // Another letter case of the signature: refused before anything changes.
    std::string lower = header + std::string("\0\0\0\0", 4);
    // Index 0 is the length byte, so the signature's first letter is at 1.
    lower[1] = 'k';
    EXPECT_EQ(ThrownText([&] { Load(lower); }), "");
    EXPECT_EQ(worklist->GetCount(), 1);
    // Emptied so that the count of 0 after the next load also shows that its first two items did
    // not stay.
    worklist->RemoveAll();

    // The same path twice, in two letter cases: an empty list and the failure announced, no
    // exception.
    recorder.Clear();
    // The length bytes stand in literals of their own because a hex escape runs on over hex
    // digits: "\x05" joined to "a.avi" would be read as \x05a. The third item repeats the first,
    // and the refusal drops b.avi too.
    const std::string twice = header + std::string("\x03\0\0\0", 4) + "\x03" + "C:\\" + "\x05" + "a.avi" + "\x03" +
                              "C:\\" + "\x05" + "b.avi" + "\x03" + "c:\\" + "\x05" + "A.AVI";
    EXPECT_EQ(ThrownText([&] { Load(twice); }), "none");
    EXPECT_EQ(worklist->GetCount(), 0);
    EXPECT_EQ(recorder.Count(WorklistLoadFailedMessageId), 1u);
    EXPECT_FALSE(worklist->m_modified);

    // Cut inside the second item: the archive's failure goes on, the first item stays.
    const std::string cut = header + std::string("\x02\0\0\0", 4) + "\x03" + "C:\\" + "\x05" + "a.avi" + "\x03" + "C:";
    bool archiveFailure = false;
    try
    {
        Load(cut);
    }
    catch (CArchiveException* e)
    {
        // The archive throws its exception by pointer, so the catcher must free it with Delete.
        e->Delete();
        archiveFailure = true;
    }
    EXPECT_TRUE(archiveFailure);
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"a.avi"}));
    worklist->RemoveAll();

    // A count below zero: refused as a file of another kind.
    EXPECT_EQ(ThrownText([&] { Load(header + std::string("\xFF\xFF\xFF\xFF", 4)); }), "");
    EXPECT_EQ(worklist->GetCount(), 0);

    // Bytes after the last item, also after a count of 0: the archive's bad-format failure.
    const std::string item = std::string("\x03") + "C:\\" + "\x05" + "a.avi";
    const struct
    {
        const char* name;
        std::string bytes;
    } trailing[] = {
        {"an item after a count of 0", header + std::string("\0\0\0\0", 4) + item},
        {"a byte after the last item", header + std::string("\x01\0\0\0", 4) + item + "x"},
    };
    for (const auto& c : trailing)
    {
        SCOPED_TRACE(c.name);
        // Starts at none so that a load that throws nothing fails the comparison below.
        int cause = CArchiveException::none;
        try
        {
            Load(c.bytes);
        }
        catch (CArchiveException* e)
        {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, CArchiveException::badSchema);
        // Gives the next case an empty list, whatever the failed load left in it.
        worklist->RemoveAll();
    }
}

TEST_F(WorklistModelTest, ALoadIsOneChangeOfTheList)
{
    const int items = 2000;
    std::string bytes = std::string("\x18KOVA SCENECRAFT WORKLIST\x01\0\0\0", 29);
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Appends the count lowest byte first: 2000 is 0x7D0, giving D0 07 00 00.
        bytes += static_cast<char>((items >> shift) & 0xFF);
    }
    for (int i = 0; i < items; ++i)
    {
        const std::string name = "take" + std::to_string(i) + ".avi";
        // Names run from 9 characters (take0.avi) to 12 (take1999.avi), so one length byte is
        // enough.
        bytes += std::string("\x03") + "C:\\" + static_cast<char>(name.size()) + name;
    }
    recorder.Clear();
    Load(bytes);
    EXPECT_EQ(worklist->GetCount(), items);
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 1u);
    EXPECT_EQ(recorder.Count(WorklistLoadFailedMessageId), 0u);
    EXPECT_FALSE(worklist->m_modified);
}

TEST_F(WorklistModelTest, ChangesMadeAsOneChangeSendOneNoticeHoweverTheyEnd)
{
    const std::string tooLong = std::string(300, 'x') + ".avi";
    // "listed" is what must remain. In the second case a.avi stays, A.AVI is refused and c.avi is
    // never tried, yet the one change made is still announced.
    const struct
    {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> listed;
        const char* thrown;
        size_t notices;
    } cases[] = {
        {"three files", {"a.avi", "b.avi", "c.avi"}, {"a.avi", "b.avi", "c.avi"}, "none", 1},
        {"refused after one", {"a.avi", "A.AVI", "c.avi"}, {"a.avi"}, kAlreadyListedText, 1},
        {"refused at once", {tooLong}, {}, kTooLongText, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptying the list sends a notice of its own, so it comes before the recorder is cleared.
        worklist->RemoveAll();
        recorder.Clear();
        const std::string thrown = ThrownText([&] {
            // A refusal in AddFile leaves through both levels and must reach ThrownText with its
            // text intact.
            worklist->AsOneChange([&] {
                // Nested, as adding a worklist file inside an add of several files is.
                worklist->AsOneChange([&] {
                    for (const std::string& name : c.names)
                    {
                        worklist->AddFile(folder.Path(), name.c_str());
                    }
                });
            });
        });
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(Names(worklist.Get()), c.listed);
        EXPECT_EQ(recorder.Count(WorklistChangedMessageId), c.notices);
    }
    // Each change outside one is told on its own again.
    recorder.Clear();
    // The last case ended by an exception. Two notices here show that it did not leave the list
    // still holding them back.
    worklist->AddFile(folder.Path(), "d.avi");
    worklist->AddFile(folder.Path(), "e.avi");
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 2u);
}

TEST_F(WorklistModelTest, TakingAReadWorklistsItemsIsOneChangeAndTheyAnswerToTheTaker)
{
    worklist->AddFile(folder.Path(), "old.avi");
    TestServices otherServices;
    WorklistHolder read(otherServices);
    read->AddFile(folder.Path(), "a.avi");
    read->AddFile(folder.Path(), "b.avi");
    read->m_addCapturedFiles = FALSE;
    WorklistRecorder readRecorder;
    // Declared after the recorder and the worklist it connects, so it is destroyed before both.
    const Registration readRecording = Observe(*read.Get(), &readRecorder);
    recorder.Clear();

    worklist->TakeItemsOf(*read.Get());
    EXPECT_EQ(Names(worklist.Get()), (std::vector<std::string>{"a.avi", "b.avi"}));
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 1u);
    // Adding old.avi had set the flag, so taking the items clears it.
    EXPECT_FALSE(worklist->m_modified);
    EXPECT_FALSE(worklist->m_addCapturedFiles);
    EXPECT_EQ(read->GetCount(), 0);

    // The paths came along: a listed one is refused here, and the emptied worklist takes it.
    int index = -1;
    // The second argument receives the index of the listed item when the path is found; the lookup
    // ignores letter case.
    EXPECT_FALSE(worklist->IsPathAbsent(folder.File("B.AVI"), index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(worklist->IsPathAbsent(folder.File("old.avi"), index));
    EXPECT_EQ(ThrownText([&] { worklist->AddFile(folder.Path(), "A.avi"); }), kAlreadyListedText);
    EXPECT_EQ(read->AddFile(folder.Path(), "a.avi"), 0);

    // An item's change reaches its new worklist only.
    recorder.Clear();
    readRecorder.Clear();
    worklist->GetItem(0)->SetFileName("c.avi");
    EXPECT_EQ(recorder.Count(WorklistItemChangedMessageId), 1u);
    EXPECT_TRUE(worklist->m_modified);
    EXPECT_TRUE(readRecorder.Received().empty());
    // The lookup follows the item's new name, so the path index was updated by the change itself.
    EXPECT_FALSE(worklist->IsPathAbsent(folder.File("c.avi"), index));
    EXPECT_EQ(index, 0);
}

} // namespace
