// A worklist item on real files: its names, the rename on disk, its size, reset, its record and
// the pre-allocation through the application's spare capture control.
#include <gtest/gtest.h>

#include <string>

#include "CArchive.h"
#include "CForwardingCapture.h"
#include "CFile.h"
#include "CKeldraSpare.h"
#include "CVxBstr.h"
#include "CKeldraItemModel.h"
#include "CMemFile.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CaptureTestSupport.h"
#include "ComApartment.h"
#include "KeldraWorklistMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "WorklistTestSupport.h"

namespace {

// Checks the item model from two sides: what happens to files in a test folder, and which messages
// a recorder observing the item receives. A test usually sets the folder, then the name, and
// clears the recorder before the step it is about, since both setters broadcast. The
// pre-allocation cases add COM and the registered modules, and use the capture control held by the
// services' spare. The last of them puts a scripted control in its place, which fails on demand
// and otherwise forwards to a real one.
const char kInvalidNameText[] =
    "Invalid file name.\nFile name can't be blank, and can't contain any of the following characters:\n\\:?<>*|";

class WorklistItemTest : public ::testing::Test
{
protected:
    void SetUp() override { recording = Observe(*item, &recorder); }
    // Ends the observation while the recorder and the item both still exist.
    void TearDown() override { recording.End(); }

    TestServices services;
    // Declared after the services because its initialiser uses them; reversing the two would pass
    // an object not yet constructed.
    RefPtr<CKeldraItemModel> item{new CKeldraItemModel(services)};
    WorklistRecorder recorder;
    Registration recording;
    TestFolder folder{"worklist_item"};
};

TEST_F(WorklistItemTest, RefusesInvalidNamesAndChangesNothing)
{
    item->SetFolder(folder.Path());
    item->SetFileName("take1.avi");
    // Drops the messages from the valid set-up, so that anything received later must come from a
    // refused name.
    recorder.Clear();
    // The double quote and the slash are refused with the same text, though it does not list them.
    for (const char* name :
         {"", "a:b.avi", "a*b.avi", "a?b.avi", "a<b.avi", "a>b.avi", "a|b.avi", "a\"b.avi", "a/b.avi", "a\\b.avi"})
    {
        try
        {
            item->SetFileName(name);
            ADD_FAILURE() << "accepted '" << name << "'";
        }
        catch (const CVxException& e)
        {
            EXPECT_STREQ(e.GetText(), kInvalidNameText) << name;
        }
    }
    EXPECT_STREQ(static_cast<LPCTSTR>(item->GetFileName()), "take1.avi");
    EXPECT_TRUE(recorder.Received().empty());
}

TEST_F(WorklistItemTest, RenamesOnDiskOnlyAnItemThatHadAName)
{
    // A new item: the folder it is given is no file of its to rename.
    item->SetFolder(folder.Path());
    // Written before the item is named, so the file is already there when the name arrives and has
    // to survive the naming.
    WriteFile(folder.File("first.avi"), "recorded");
    // The extension is corrected first: first.txt becomes first.avi, the file just written.
    item->SetFileName("first.txt");
    EXPECT_STREQ(static_cast<LPCTSTR>(item->GetFileName()), "first.avi");
    EXPECT_EQ(GetFileAttributesA(folder.Path()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(ReadFile(folder.File("first.avi")), "recorded");

    // Named and present: the file moves with the name.
    recorder.Clear();
    item->SetFileName("second");
    EXPECT_STREQ(static_cast<LPCTSTR>(item->GetFullPath()), static_cast<LPCTSTR>(folder.File("second.avi")));
    EXPECT_EQ(GetFileAttributesA(folder.File("first.avi")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadFile(folder.File("second.avi")), "recorded");
    // Turning off a valid thumbnail flag would add a second message; here the flag was never on,
    // so only the file change is announced.
    ASSERT_EQ(recorder.Received().size(), 1u) << "the thumbnail was not valid: one message";
    EXPECT_EQ(recorder.Received()[0].typeId, ItemFileChangedMessageId);

    // Named without a file: only the stored name changes.
    DeleteFileA(folder.File("second.avi"));
    // The name is accepted although there is nothing to rename, and no file is created for it.
    item->SetFileName("third.asf");
    EXPECT_STREQ(static_cast<LPCTSTR>(item->GetFileName()), "third.asf");
    EXPECT_EQ(GetFileAttributesA(folder.File("third.asf")), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WorklistItemTest, ThumbnailFlagBroadcastsOnChangesAndEmptiesThePicture)
{
    RefPtr<CVxMemMappedRGBBmp> picture = item->GetThumbnail();
    // Gives the picture some content, so that its emptying below can be observed.
    ASSERT_TRUE(picture->Create(4, 3, nullptr, 0));
    item->SetThumbnailValid(TRUE);
    item->SetThumbnailValid(TRUE);
    // The second call with the same value sends nothing.
    EXPECT_EQ(recorder.Count(ItemThumbnailChangedMessageId), 1u);
    EXPECT_FALSE(picture->IsEmpty());

    // The same folder again still counts as a change of the file.
    item->SetFolder("");
    item->SetFolder("");
    EXPECT_FALSE(item->IsThumbnailValid());
    EXPECT_TRUE(picture->IsEmpty());
    EXPECT_EQ(item->GetThumbnail().Get(), picture.Get()) << "the bitmap object stays";
    // One message came from setting the flag and one from the first SetFolder clearing it. The
    // second SetFolder found it already cleared, yet still sent its own file message, which makes
    // two of each.
    EXPECT_EQ(recorder.Count(ItemThumbnailChangedMessageId), 2u);
    EXPECT_EQ(recorder.Count(ItemFileChangedMessageId), 2u);
}

TEST_F(WorklistItemTest, FileSizeIsTheWholeSizeAlsoPastFourGigabytes)
{
    item->SetFolder(folder.Path());
    item->SetFileName("big.avi");
    // A missing file counts as size 0 and is no error.
    EXPECT_EQ(item->GetFileSize(), 0u) << "no file";
    WriteFile(item->GetFullPath(), "12345");
    EXPECT_EQ(item->GetFileSize(), 5u);

    // A sparse file of 5 GB and 7 bytes: its high half must not be lost.
    const ULONGLONG big = (5ULL << 30) + 7;
    HANDLE file = CreateFileA(item->GetFullPath(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(big);
    // Moving the pointer past the end and setting the end there extends the file without writing
    // the data. The second call runs only if the first succeeded.
    const bool sized = SetFilePointerEx(file, size, NULL, FILE_BEGIN) && SetEndOfFile(file);
    // Closed before the outcome is looked at, so that skipping the test leaves no open handle.
    CloseHandle(file);
    if (!sized)
    {
        GTEST_SKIP() << "the temporary folder's file system takes no file of 5 GB";
    }
    EXPECT_EQ(item->GetFileSize(), big);
    // Removed at once so that a file of this size does not stay for the rest of the test.
    DeleteFileA(item->GetFullPath());
}

TEST_F(WorklistItemTest, ResetDeletesTheFileOrSaysAccessIsDenied)
{
    item->SetFolder(folder.Path());
    item->SetFileName("reset.avi");
    WriteFile(item->GetFullPath(), "x");

    // Held open without sharing: the file cannot go, the flag stays.
    item->SetThumbnailValid(TRUE);
    // A share mode of 0 makes any other open of the file fail, including the one a deletion needs.
    HANDLE held = CreateFileA(item->GetFullPath(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try
    {
        item->ResetFile();
        ADD_FAILURE() << "a file held open was reset";
    }
    catch (const CVxException& e)
    {
        EXPECT_STREQ(e.GetText(), "Access is denied.");
    }
    CloseHandle(held);
    // The failed reset left the flag alone: it is cleared only when the file could be deleted.
    EXPECT_TRUE(item->IsThumbnailValid());

    item->ResetFile();
    EXPECT_EQ(GetFileAttributesA(item->GetFullPath()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(item->IsThumbnailValid());
    // Nothing to delete is no failure.
    item->ResetFile();
}

TEST_F(WorklistItemTest, RecordIsFolderThenNameAndLoadingValidatesTheName)
{
    item->SetFolder("C:\\rec");
    item->SetFileName("a.avi");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item->Serialize(ar);
        // The archive buffers its output; closing it brings the bytes into the memory file before
        // the length is read.
        ar.Close();
    }
    // Each string is a length byte and its characters: 1 + 6 + 1 + 5 = 13. The literal is split
    // after the escapes because C and a are hexadecimal digits and would be read as part of them.
    const std::string expected("\x06"
                               "C:\\rec\x05"
                               "a.avi",
                               13);
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    // Writing left the position at the end, where a read would return nothing.
    file.SeekToBegin();
    file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    EXPECT_EQ(bytes, expected);

    struct LoadCase
    {
        // A std::string because a record may hold a zero byte, as the one with an empty name does;
        // a plain C string would end there.
        std::string record;
        const char* name; // after loading; null when refused
    };
    // The loader applies the rules of a typed name: take1.txt gets the AVI extension, take1.ASF
    // keeps its letter case, and a colon or an empty name is refused.
    const LoadCase cases[] = {
        {std::string("\x02") + "C:" + "\x09" + "take1.txt", "take1.avi"},
        {std::string("\x02") + "C:" + "\x09" + "take1.ASF", "take1.ASF"},
        {std::string("\x02") + "C:" + "\x07" + "a:b.avi", nullptr},
        {std::string("\x02") + "C:" + std::string("\x00", 1), nullptr},
    };
    for (const LoadCase& c : cases)
    {
        RefPtr<CKeldraItemModel> loaded(new CKeldraItemModel(services));
        // CMemFile takes a non-const buffer; the cast is acceptable because the archive only loads
        // from it. The record must outlive the file, which reads this memory directly.
        CMemFile input(reinterpret_cast<BYTE*>(const_cast<char*>(c.record.data())), static_cast<UINT>(c.record.size()));
        CArchive ar(&input, CArchive::load);
        if (c.name == nullptr)
        {
            EXPECT_THROW(loaded->Serialize(ar), CVxException) << c.record;
            // A refused name is not stored, so the item does not end up half loaded with it.
            EXPECT_TRUE(loaded->GetFileName().IsEmpty());
            continue;
        }
        loaded->Serialize(ar);
        EXPECT_STREQ(static_cast<LPCTSTR>(loaded->GetFolder()), "C:");
        EXPECT_STREQ(static_cast<LPCTSTR>(loaded->GetFileName()), c.name);
    }
}

// Pre-allocation through the real spare control, as the Speedup Capturing dialog asks for it.
class WorklistItemPreallocationTest : public WorklistItemTest
{
protected:
    void SetUp() override
    {
        RegisterModules();
        // The override replaces the base version, so it is called explicitly; without it the
        // recorder would not observe the item.
        WorklistItemTest::SetUp();
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
};

TEST_F(WorklistItemPreallocationTest, GrowsTheFileAndInvalidatesTheThumbnail)
{
    item->SetFolder(folder.Path());
    item->SetFileName("speedup.avi");
    WriteFile(item->GetFullPath(), "old");
    // Set after the folder and the name, because changing either clears the flag.
    item->SetThumbnailValid(TRUE);
    item->PreallocateFile(3);
    // The argument counts units of 1024 * 1024 bytes: 3 gives 3145728, in place of the 3 bytes
    // written above.
    EXPECT_EQ(item->GetFileSize(), 3u * 1024 * 1024);
    EXPECT_FALSE(item->IsThumbnailValid());

    // The control let the file go: it can be opened without sharing at once.
    HANDLE file = CreateFileA(item->GetFullPath(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    // An exclusive open succeeds only if nobody else holds the file.
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

TEST_F(WorklistItemPreallocationTest, MissingFolderThrowsTheControlsCodeAndKeepsTheFlag)
{
    const CString missing = folder.File("not_there");
    // What the control answers for that file, asked directly.
    RefPtr<CKeldraSpare> spare;
    services.GetSpare(spare);
    RefPtr<IVexoraCapture> control = spare->GetCaptureControl();
    const CVxBstr target(missing + "\\speedup.avi");
    ASSERT_HRESULT_SUCCEEDED(control->put_TargetFile(target.Get()));
    const HRESULT expected = control->PreallocateFile(2);
    // Lets go of the target, so that the item's own attempt below starts with the control
    // released.
    ASSERT_HRESULT_SUCCEEDED(control->AfterStop());
    // The case needs a failure to compare with; if the control accepted the missing folder, the
    // rest would prove nothing.
    ASSERT_TRUE(FAILED(expected));

    item->SetFolder(missing);
    item->SetFileName("speedup.avi");
    item->SetThumbnailValid(TRUE);
    recorder.Clear();
    try
    {
        item->PreallocateFile(2);
        ADD_FAILURE() << "no exception";
    }
    catch (const CVxHRFailedException& e)
    {
        // The control's code must arrive unchanged, not replaced by a general failure.
        EXPECT_EQ(e.GetHResult(), expected);
    }
    EXPECT_TRUE(item->IsThumbnailValid());
    EXPECT_TRUE(recorder.Received().empty());
    // The attempt must not create the missing folder either.
    EXPECT_EQ(GetFileAttributesA(missing), INVALID_FILE_ATTRIBUTES);
}

// A spare control whose pre-allocation or release the case makes fail; everything else goes to
// the real control.
class FailingPreallocation : public CForwardingCapture
{
public:
    explicit FailingPreallocation(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}

    HRESULT STDMETHODCALLTYPE PreallocateFile(LONG megabytes) override
    {
        // A scripted failure is returned without calling the real control, so the file is then
        // left as it was.
        return preallocateResult != S_OK ? preallocateResult : Real()->PreallocateFile(megabytes);
    }
    HRESULT STDMETHODCALLTYPE AfterStop() override
    {
        // The real release runs even when a failure is scripted; only the reported result is
        // replaced, so the file is let go in either case.
        const HRESULT hr = Real()->AfterStop();
        // The post-increment stands first in the condition, so every call is counted. Only the
        // first, seen as 0, can report the scripted failure; a second gets the real result.
        return afterStops++ == 0 && firstAfterStopResult != S_OK ? firstAfterStopResult : hr;
    }

    HRESULT preallocateResult = S_OK;
    HRESULT firstAfterStopResult = S_OK;
    int afterStops = 0;
};

TEST_F(WorklistItemPreallocationTest, AFailureLetsTheControlGoOnceMoreAndKeepsTheFlag)
{
    RefPtr<IVexoraCapture> real;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(real.Receive())));
    item->SetFolder(folder.Path());
    item->SetFileName("speedup.avi");
    WriteFile(item->GetFullPath(), "old");

    const struct
    {
        const char* what;
        HRESULT preallocate;
        HRESULT firstAfterStop;
        int afterStops;
    } cases[] = {
        // The release after a refused pre-allocation is the only one.
        {"pre-allocation refused", E_ACCESSDENIED, S_OK, 1},
        // The release itself failed: it is asked once more before the failure leaves.
        {"release refused", S_OK, E_UNEXPECTED, 2},
    };
    for (const auto& c : cases)
    {
        // Lives on the stack, so the spare must have dropped its references before the round ends.
        FailingPreallocation scripted(real.Get());
        scripted.preallocateResult = c.preallocate;
        scripted.firstAfterStopResult = c.firstAfterStop;
        services.UseSpare(RefPtr<CKeldraSpare>(new CKeldraSpare(&scripted)));
        item->SetThumbnailValid(TRUE);
        recorder.Clear();
        // Stays S_OK if nothing is thrown, which cannot match the failing code that each row
        // expects.
        HRESULT thrown = S_OK;
        try
        {
            item->PreallocateFile(2);
        }
        catch (const CVxHRFailedException& e)
        {
            thrown = e.GetHResult();
        }
        // Replaces the spare with an empty one, so the scripted control should be released; the
        // reference count below verifies it.
        services.UseSpare(RefPtr<CKeldraSpare>());
        // The first row expects E_ACCESSDENIED from the pre-allocation, the second E_UNEXPECTED
        // from the first release: the successful second release must not hide that failure.
        EXPECT_EQ(c.preallocate != S_OK ? c.preallocate : c.firstAfterStop, thrown) << c.what;
        EXPECT_EQ(c.afterStops, scripted.afterStops) << c.what;
        EXPECT_TRUE(item->IsThumbnailValid()) << c.what;
        EXPECT_TRUE(recorder.Received().empty()) << c.what;
        EXPECT_EQ(scripted.References(), 0) << c.what << ": the spare kept a reference";
        // Whatever failed, the control let the file go.
        HANDLE file = CreateFileA(item->GetFullPath(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << c.what;
        CloseHandle(file);
    }
}

} // namespace
