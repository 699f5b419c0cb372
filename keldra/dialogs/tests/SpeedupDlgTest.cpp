// The Speedup Capturing dialog on a real worklist item, pre-allocating through the toolkit's spare
// capture control: its proposed size, the one-time question, the reserved space as the file
// system counts it, the refresh of its figures and a full disk. The dialog is made modeless so
// the test clicks its buttons itself; its questions and error boxes are answered by the driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "AttendedBoxes.h"
#include "CKeldraItemModel.h"
#include "CKeldraMediaItemPropertiesDlg.h"
#include "CaptureTestSupport.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "ModelTestSupport.h"
#include "SmallDisk.h"
#include "TempFolder.h"
#include "VxFormatting.h"

namespace {

const int kMessageBoxText = 0xFFFF;
// ULONGLONG, so that products such as 4 * 1024 * kMegabyte are worked out in 64 bits; in 32 bits
// that one would wrap to 0.
const ULONGLONG kMegabyte = 1024 * 1024;

// A file of the size; sparse where the file system allows, so that a 4 GB one costs nothing.
void MakeFile(const std::string& path, ULONGLONG size, const char* text)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    if (text)
        ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // The file is only ever lengthened: size 0 with the text "recorded" leaves the 8 bytes
    // written, while no text and 5 MB moves the end out to 5 MB without writing any data.
    if (size > written)
    {
        ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
    }
    ::CloseHandle(file);
}

// Returns at most length bytes from the start of the file. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string ReadStart(const std::string& path, size_t length)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string text(length, '\0');
    DWORD read = 0;
    ::ReadFile(file, &text[0], static_cast<DWORD>(length), &read, nullptr);
    ::CloseHandle(file);
    // Cuts the buffer to what was read: asking for 64 bytes of an 8-byte file gives 8 characters,
    // not 8 followed by 56 zeros that would spoil the comparison.
    text.resize(read);
    return text;
}

// The bytes the file system has given the file (Wine reports the file's blocks on Linux).
ULONGLONG AllocatedBytes(const std::string& path)
{
    // Failure to open or query the file counts as 0 bytes, which fails a check for a minimum
    // instead of passing unnoticed.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILE_STANDARD_INFO info = {};
    const BOOL got = ::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info);
    ::CloseHandle(file);
    return got ? static_cast<ULONGLONG>(info.AllocationSize.QuadPart) : 0;
}

class SpeedupDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        UseFolder(m_folder.Path());
    }
    void TearDown() override
    {
        // A case that stopped before Open has no window to destroy.
        if (m_dialog.m_hWnd)
            m_dialog.DestroyWindow();
        // The recording may sit on the small disk rather than in the case's folder.
        ::DeleteFileA(Path().c_str());
    }
    // Call before Open, whose dialog takes its first figures from the item's path.
    void UseFolder(const std::string& folder)
    {
        m_item->SetFolder(folder.c_str());
        m_item->SetFileName("speedup.avi");
    }
    std::string Path() const { return std::string(m_item->GetFullPath().GetString()); }
    void Open()
    {
        // The model is set first because the dialog reads the item while its window is being
        // created.
        m_dialog.SetModel(m_item.Get());
        ASSERT_TRUE(m_dialog.Create(IDD_KELDRA_SPEEDUP));
    }
    std::string Shown(int id) const
    {
        CString text;
        m_dialog.GetDlgItemText(id, text);
        return text.GetString();
    }
    void SetSize(int megabytes)
    {
        // The size entry is a combo with an edit inside it, hence two lookups: the combo in the
        // dialog, then the edit in the combo.
        HWND edit = ::GetDlgItem(::GetDlgItem(m_dialog.m_hWnd, IDC_KELDRA_SPEEDUP_SIZE), CVxValueCombo::kEditId);
        ::SetWindowTextA(edit, std::to_string(megabytes).c_str());
    }
    // Sent, so the handler has finished when this returns and the result can be checked at once.
    // If the handler shows a box, the call lasts until that box is answered.
    void Click(int id) { m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }
    // Clicks the button and answers the box it shows; the box's text.
    std::string ClickAnswering(int id, int answer)
    {
        // The driver has to be started before the click, because the click does not return while
        // the box is open and nothing after it could answer.
        std::string text;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            text = w.Text(kMessageBoxText);
            w.Click(answer);
        });
        driver.Start();
        Click(id);
        EXPECT_EQ("", driver.Finish());
        return text;
    }
    ULONGLONG Size() const { return m_item->GetFileSize(); }

    // Declared first so that it is destroyed last: COM stays initialised until the item, the
    // dialog and the services are gone.
    ComApartment m_com{COINIT_APARTMENTTHREADED};
    TestServices m_services;
    // Built from m_services, which therefore has to be declared above it.
    RefPtr<CKeldraItemModel> m_item{new CKeldraItemModel(m_services)};
    CKeldraMediaItemPropertiesDlg m_dialog;
    TempFolder m_folder{"KeldraSpeedup"};
};

// The size is rounded down to whole megabytes and then held between 1 and 1024: 5.5 MB proposes 5,
// an empty file 1 and a 3 GB file 1024.
TEST(SpeedupInitialSize, WholeMegabytesWithinTheRange)
{
    const struct
    {
        ULONGLONG bytes;
        int megabytes;
    } cases[] = {{0, 1},
                 {kMegabyte - 1, 1},
                 {5 * kMegabyte, 5},
                 {5 * kMegabyte + kMegabyte / 2, 5},
                 {1024 * kMegabyte, 1024},
                 {3ull * 1024 * kMegabyte, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(c.megabytes, CKeldraMediaItemPropertiesDlg::InitialMegabytes(c.bytes)) << c.bytes;
}

TEST_F(SpeedupDlgTest, OpensWithTheFilesSizeAndFigures)
{
    ASSERT_NO_FATAL_FAILURE(MakeFile(Path(), 5 * kMegabyte, nullptr));
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND edit = ::GetDlgItem(::GetDlgItem(m_dialog.m_hWnd, IDC_KELDRA_SPEEDUP_SIZE), CVxValueCombo::kEditId);
    char value[16] = "";
    ::GetWindowTextA(edit, value, sizeof value);
    EXPECT_STREQ("5", value);
    EXPECT_EQ(std::string(FormatByteSize(5 * kMegabyte).GetString()), Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
    // Free space changes with whatever else the machine is doing, so only the presence of a figure
    // is checked.
    EXPECT_FALSE(Shown(IDC_KELDRA_SPEEDUP_FREE_SPACE).empty());
}

TEST_F(SpeedupDlgTest, AnEmptyFileIsNeverAskedAboutAndTheSpaceIsReallyReserved)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    SetSize(3);
    Click(IDC_KELDRA_SPEEDUP_ALLOCATE);
    EXPECT_EQ(3 * kMegabyte, Size());
    // The length alone would also be 3 MB for a sparse file that reserves nothing, so the
    // allocated blocks are checked as well.
    EXPECT_GE(AllocatedBytes(Path()), 3 * kMegabyte) << "the file's blocks cover the asked size";
    EXPECT_EQ(std::string(FormatByteSize(3 * kMegabyte).GetString()), Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
}

// Consent is remembered, refusal is not: No to Allocate still leaves Reset asking, while one Yes
// silences both buttons for as long as this dialog lives.
TEST_F(SpeedupDlgTest, ANonEmptyFileIsAskedAboutOnceAndNoLeavesItAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(MakeFile(Path(), 0, "recorded"));
    ASSERT_NO_FATAL_FAILURE(Open());
    SetSize(2);
    EXPECT_EQ(CKeldraMediaItemPropertiesDlg::Text(CKeldraMediaItemPropertiesDlg::TextConfirm),
              ClickAnswering(IDC_KELDRA_SPEEDUP_ALLOCATE, IDNO));
    EXPECT_EQ("recorded", ReadStart(Path(), 64));
    EXPECT_FALSE(ClickAnswering(IDC_KELDRA_SPEEDUP_RESET, IDNO).empty()) << "asked again after No";
    EXPECT_EQ("recorded", ReadStart(Path(), 64));

    EXPECT_FALSE(ClickAnswering(IDC_KELDRA_SPEEDUP_ALLOCATE, IDYES).empty());
    EXPECT_EQ(2 * kMegabyte, Size());
    // Agreed once: neither button asks again (a box would stay unanswered and fail the case).
    SetSize(1);
    Click(IDC_KELDRA_SPEEDUP_ALLOCATE);
    // Allocating sets the size rather than only raising it: the file goes from 2 MB down to 1 MB.
    EXPECT_EQ(kMegabyte, Size());
    Click(IDC_KELDRA_SPEEDUP_RESET);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(Path().c_str())) << "Reset deletes the file";
    EXPECT_EQ(std::string(FormatByteSize(0).GetString()), Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
}

// 4 GB is 2 to the power of 32, so the low 32 bits of the size are all zero; a check of that half
// alone would take the file for empty and delete it without asking.
TEST_F(SpeedupDlgTest, AFileOfExactlyFourGigabytesIsNotEmpty)
{
    ASSERT_NO_FATAL_FAILURE(MakeFile(Path(), 4ull * 1024 * kMegabyte, nullptr));
    // Confirms that the file system really made a file of this size before the dialog is judged on
    // it.
    ASSERT_EQ(4ull * 1024 * kMegabyte, Size());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(ClickAnswering(IDC_KELDRA_SPEEDUP_RESET, IDNO).empty());
    EXPECT_EQ(4ull * 1024 * kMegabyte, Size());
}

TEST_F(SpeedupDlgTest, ATimerTickRefreshesTheFigures)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(std::string(FormatByteSize(0).GetString()), Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
    ASSERT_NO_FATAL_FAILURE(MakeFile(Path(), 7 * kMegabyte, nullptr));
    // The new file is not noticed yet: no message loop runs between the two checks, so a tick of
    // the real timer cannot get in before the one sent below.
    EXPECT_EQ(std::string(FormatByteSize(0).GetString()), Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
    m_dialog.SendMessage(WM_TIMER, CKeldraMediaItemPropertiesDlg::kRefreshTimer);
    EXPECT_EQ(std::string(FormatByteSize(7 * kMegabyte).GetString()), Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
}

TEST_F(SpeedupDlgTest, AFullDiskShowsTheErrorAndTheDialogGoesOn)
{
    const std::wstring smallDisk = SmallDiskFolder();
    if (smallDisk.empty())
        GTEST_SKIP() << "KOVA_SMALL_DISK is not set: this machine allows no mount for the small file system";
    UseFolder(Narrow(smallDisk));
    ASSERT_NO_FATAL_FAILURE(Open());
    SetSize(5);
    AttendedBoxes attended;
    const std::string error = ClickAnswering(IDC_KELDRA_SPEEDUP_ALLOCATE, IDOK);
    EXPECT_FALSE(error.empty());
    // How much a failed allocation leaves behind is not fixed here; the dialog has to show
    // whatever the file and the disk report afterwards.
    EXPECT_EQ(std::string(FormatByteSize(static_cast<std::int64_t>(Size())).GetString()),
              Shown(IDC_KELDRA_SPEEDUP_FILE_SIZE));
    EXPECT_EQ(std::string(FormatByteSize(static_cast<std::int64_t>(FreeBytes(smallDisk))).GetString()),
              Shown(IDC_KELDRA_SPEEDUP_FREE_SPACE));
    // Still working: a size that fits is allocated.
    SetSize(1);
    Click(IDC_KELDRA_SPEEDUP_ALLOCATE);
    EXPECT_EQ(kMegabyte, Size());
}

} // namespace
