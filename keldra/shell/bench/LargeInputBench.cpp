// Large inputs in the main window (not a test: CI does not run it; run it with
// scripts/large-input-bench.sh): worklist files of 100,000 items imported as the command line
// imports one, timed until the worklist pane lists every item and the frame has painted, with the
// longest the window keeps a message waiting from the import through the next seconds (a thread of
// its own keeps asking it); the items' folder missing, a folder of 2,000 other files without the
// items, and a folder that holds every item's file (empty files the script makes). Then File
// Information on an AVI with 5,000 sound streams, timed from the command until the sheet shows.
// Targets: each worklist listed within 10 s with no message waiting 1 s or more, File Information
// within 2 s.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CFile.h"
#include "CKeldraProjectThumbnailView.h"
#include "DialogDriver.h"
#include "FrameFixture.h"
#include "KeldraWorklistFile.h"
#include "SoundStreamsAvi.h"
#include "TempFolder.h"
#include "WindowAnswerWatch.h"

namespace {

const int kItems = 100000;
const int kOtherFiles = 2000;
const int kSoundStreams = 5000;
const double kListedTargetSeconds = 10.0;
const double kAnswerTargetSeconds = 1.0;
const double kInformationTargetSeconds = 2.0;

// Seconds on the clock the answer watch measures with.
double Now()
{
    return WindowAnswerWatch::Milliseconds() / 1000.0;
}

void Report(const std::string& what, double seconds, double target)
{
    std::printf("%-64s %8.2f s  (target below %.0f s: %s)\n", what.c_str(), seconds, target,
                seconds < target ? "met" : "MISSED");
    std::fflush(stdout);
}

CString ItemName(int index)
{
    CString name;
    name.Format("Take %06d.avi", index);
    return name;
}

// Dispatches what waits in the thread's queue; the longest single dispatch in seconds.
double PumpWaiting()
{
    double longest = 0;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        const double start = Now();
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        longest = std::max(longest, Now() - start);
    }
    return longest;
}

void WriteBytes(const CString& path, const std::string& bytes)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

class LargeInputBench : public FrameFixture
{
protected:
    LargeInputBench() : FrameFixture(FrameShown::Shown, FrameSource::AsStored) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        m_frame->RecalcLayout();
        m_list = m_frame->GetWorklistPane().GetThumbnailView();
        ASSERT_NE(nullptr, m_list);
        PumpWaiting();
    }
    int Listed() const { return static_cast<int>(::SendMessageA(m_list->m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
    void ImportAndReport(const CString& folder, const char* what);

    CKeldraProjectThumbnailView* m_list = nullptr;
};

// Writes a worklist of the items in the folder, imports it, and reports the time until it is listed
// and painted and the longest message wait from the import through the next 3 s.
void LargeInputBench::ImportAndReport(const CString& folder, const char* what)
{
    const CString path = PathOf("large.mcw");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, kItems);
        for (int i = 0; i < kItems; ++i)
            KeldraStoreWorklistEntry(ar, folder, ItemName(i));
        ar.Close();
    }
    WindowAnswerWatch watch(m_frame->m_hWnd);
    ASSERT_TRUE(watch.WaitForAnAnswer(30000));
    const double start = Now();
    ASSERT_NO_THROW(State().ImportWorklist(path));
    PumpWaiting();
    ::RedrawWindow(m_frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const double listed = Now() - start;
    EXPECT_EQ(Listed(), kItems);
    Report(std::string("100,000 items, ") + what + ": listed, painted", listed, kListedTargetSeconds);

    // The pane's pictures and paints that follow.
    const double until = Now() + 3.0;
    while (Now() < until)
    {
        PumpWaiting();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    Report("  longest message wait from the import through the next 3 s", watch.Stop(), kAnswerTargetSeconds);
    EXPECT_EQ(Worklist().GetCount(), kItems);
}

TEST_F(LargeInputBench, AWorklistOf100000ItemsInAFolderThatIsNotThereIsListed)
{
    ImportAndReport("C:\\Users\\kova\\Recordings", "folder not there");
}

TEST_F(LargeInputBench, AWorklistOf100000MissingItemsInAFolderOf2000FilesIsListed)
{
    TempFolder full(m_folder.Path(), "full");
    for (int i = 0; i < kOtherFiles; ++i)
    {
        CString name;
        name.Format("Other %06d.avi", i);
        CFile(CString(full.File(static_cast<LPCTSTR>(name)).c_str()), CFile::modeCreate | CFile::modeWrite).Close();
    }
    ImportAndReport(full.Path().c_str(), "none there, in a folder of 2,000 other files");
}

TEST_F(LargeInputBench, AWorklistOf100000RealFilesIsListed)
{
    // A folder that holds every item's file, made by the script outside Wine: under Wine each new
    // name costs a scan of its folder, hours for 100,000 files made one by one.
    const char* folder = std::getenv("KOVA_LARGE_INPUT_FILES");
    if (!folder || !*folder)
        GTEST_SKIP() << "KOVA_LARGE_INPUT_FILES names no folder of the items' files";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(CString(folder) + "\\" + ItemName(kItems - 1)));
    ImportAndReport(folder, "every file there");
}

TEST_F(LargeInputBench, FileInformationOnAnAviWith5000SoundStreams)
{
    const CString path = PathOf("many-sound-streams.avi");
    WriteBytes(path, SoundStreamsAvi(std::vector<PcmFormat>(kSoundStreams, PcmFormat{1, 8000, 16})));
    Worklist().AddFile(m_folder.Path().c_str(), "many-sound-streams.avi");
    Worklist().SelectOnly(0);
    PumpWaiting();
    double shown = 0;
    std::string caption;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            shown = Now();
            caption = w.Caption();
            w.PostClick(IDCANCEL);
        },
        "", 120000);
    const double start = Now();
    driver.Start();
    ASSERT_NO_THROW(State().ShowSelectedItemInfo());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("File Information", caption);
    Report("File Information, AVI with 5,000 sound streams", shown - start, kInformationTargetSeconds);
}

} // namespace
