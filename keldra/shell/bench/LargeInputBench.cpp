// Large inputs in the main window (not a test: CI does not run it; run it with
// scripts/large-input-bench.sh): a worklist file of 100,000 items imported as the command line
// imports one, timed until the worklist pane lists every item and the frame has painted, then the
// longest the window keeps a message waiting over the next seconds; and File Information on an AVI
// with 5,000 sound streams, timed from the command until the sheet shows. Targets: the worklist
// listed within 10 s, File Information within 2 s.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CFile.h"
#include "CKeldraProjectThumbnailView.h"
#include "DialogDriver.h"
#include "FrameFixture.h"
#include "KeldraWorklistFile.h"
#include "SoundStreamsAvi.h"

namespace {

const int kItems = 100000;
const int kSoundStreams = 5000;
const double kListedTargetSeconds = 10.0;
const double kInformationTargetSeconds = 2.0;

double Now()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Report(const char* what, double seconds, double target)
{
    std::printf("%-58s %8.2f s  (target below %.0f s: %s)\n", what, seconds, target,
                seconds < target ? "met" : "MISSED");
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

    CKeldraProjectThumbnailView* m_list = nullptr;
};

TEST_F(LargeInputBench, AWorklistOf100000ItemsIsListed)
{
    const CString path = PathOf("large.mcw");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, kItems);
        const CString folder = "C:\\Users\\kova\\Recordings";
        for (int i = 0; i < kItems; ++i)
        {
            CString name;
            name.Format("Take %06d.avi", i);
            KeldraStoreWorklistEntry(ar, folder, name);
        }
        ar.Close();
    }
    const double start = Now();
    ASSERT_NO_THROW(State().ImportWorklist(path));
    PumpWaiting();
    ::RedrawWindow(m_frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const double listed = Now() - start;
    EXPECT_EQ(Listed(), kItems);
    Report("worklist of 100,000 items: imported, listed, painted", listed, kListedTargetSeconds);

    // The pane's pictures and paints that follow: no message waits long.
    double longest = 0;
    const double until = Now() + 3.0;
    while (Now() < until)
    {
        longest = std::max(longest, PumpWaiting());
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    std::printf("%-58s %8.3f s\n", "longest single message over the next 3 s", longest);
    EXPECT_EQ(Worklist().GetCount(), kItems);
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
