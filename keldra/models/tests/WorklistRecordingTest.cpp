// Recordings made through the source model land in the worklist through the completion
// broadcast: a new file is added when adding captured files is on, a listed file only has its
// picture made again, and a capture without a file of its own marks the selected item's. A
// recording goes the whole way: listed, pictured, stored as a worklist file and as the registry
// value, and back in fresh models with its picture from the cache file, where it plays.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CArchive.h"
#include "CFile.h"
#include "CVxBstr.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxMemMappedRGBBmp.h"
#include "CaptureTestSupport.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KeldraMessageIds.h"
#include "KeldraWorklistMessageIds.h"
#include "ModelTestSupport.h"
#include "PlayerPanes.h"
#include "Registration.h"
#include "WaitUntil.h"
#include "WorklistRegistryValue.h"
#include "WorklistTestSupport.h"

namespace {

const RECT kRecordRegion = {40, 40, 200, 160};

std::vector<BYTE> BytesOf(const CString& path)
{
    const std::string text = ReadFile(path);
    return std::vector<BYTE>(text.begin(), text.end());
}

class WorklistRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kRecordRegion));
        sourceRecording = Observe(*model->Get(), &sourceRecorder);
        listing = Observe(*model->Get(), static_cast<CVxObserverDispatcher*>(worklist.Get()));
        recording = Observe(*worklist.Get(), &recorder);
    }
    void TearDown() override
    {
        recording.End();
        listing.End();
        sourceRecording.End();
        model.reset();
    }

    // A short recording into the path, stopped once it has run; the completion's broadcasts have
    // reached the worklist when it returns.
    void Record(const CString& target)
    {
        CString path(target);
        sourceRecorder.Clear();
        (*model)->GetStreamModel()->StartCapture(overwrite, interleave, round, NULL, path);
        IVexoraCapture* control = (*model)->GetCaptureControl().Get();
        ASSERT_TRUE(WaitUntil([&] { return RecordedTime(control) > 0.3; }, kCaptureWaitMs, true)) << "no recording";
        (*model)->StopCapture();
        ASSERT_TRUE(sourceRecorder.WaitFor(TargetFileChangedMessageId, kCaptureWaitMs)) << "no completion";
        ASSERT_EQ(sourceRecorder.Last(TargetFileChangedMessageId)->file, static_cast<LPCTSTR>(target));
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kRecordRegion.left, kRecordRegion.top, kRecordRegion.right - kRecordRegion.left,
                              kRecordRegion.bottom - kRecordRegion.top};
    TestServices services;
    TestFolder folder{"worklist_recording"};
    WorklistHolder worklist{services};
    std::unique_ptr<SourceModelHolder> model;
    BroadcastRecorder sourceRecorder;
    WorklistRecorder recorder;
    // The worklist and the recorders among the source model's and the worklist's observers.
    Registration sourceRecording;
    Registration listing;
    Registration recording;
    ScriptedOverwrite overwrite{IKeldraOverwriteOptionsCoordinator::Overwrite};
    ScriptedInterleave interleave{IKeldraInterleaveOptionsCoordinator::Start};
    ScriptedRound round{IKeldraRoundSourceBoundsOptionsCoordinator::Round};
};

TEST_F(WorklistRecordingTest, FinishedRecordingsReachTheWorklist)
{
    // Not listed, adding on: appended, with the folder as the path gives it.
    const CString first = folder.File("first.avi");
    Record(first);
    ASSERT_EQ(worklist->GetCount(), 1);
    RefPtr<CKeldraItemModel> item = worklist->GetItem(0);
    EXPECT_STREQ(static_cast<LPCTSTR>(item->GetFolder()), static_cast<LPCTSTR>(folder.Path() + "\\"));
    EXPECT_STREQ(static_cast<LPCTSTR>(item->GetFileName()), "first.avi");
    EXPECT_GT(item->GetFileSize(), 0u);
    EXPECT_EQ(recorder.Count(WorklistChangedMessageId), 1u);

    // Listed: recorded again, in other letter case, its picture must be made again; no second entry.
    item->SetThumbnailValid(TRUE);
    recorder.Clear();
    CString upper(first);
    upper.MakeUpper();
    Record(upper);
    EXPECT_EQ(worklist->GetCount(), 1);
    EXPECT_FALSE(item->IsThumbnailValid());
    ASSERT_EQ(recorder.Received().size(), 1u);
    EXPECT_EQ(recorder.Received()[0].typeId, WorklistItemChangedMessageId);
    EXPECT_EQ(recorder.Received()[0].index, 0);

    // Not listed, adding off: the file stays out of the list.
    worklist->m_addCapturedFiles = FALSE;
    recorder.Clear();
    Record(folder.File("second.avi"));
    EXPECT_EQ(worklist->GetCount(), 1);
    EXPECT_TRUE(recorder.Received().empty());
    EXPECT_NE(GetFileAttributesA(folder.File("second.avi")), INVALID_FILE_ATTRIBUTES);

    // No file: the selected item's picture goes, and only when one is selected.
    item->SetThumbnailValid(TRUE);
    (*model)->NotifyTargetFileChanged(CString());
    EXPECT_TRUE(item->IsThumbnailValid());
    worklist->SelectOnly(0);
    (*model)->NotifyTargetFileChanged(CString());
    EXPECT_FALSE(item->IsThumbnailValid());
}

TEST_F(WorklistRecordingTest, ARecordingIsListedPicturedStoredAndComesBack)
{
    WorklistRegistryValue registry;
    TestFolder cacheFolder{"worklist_recording_cache"};
    const CString take = folder.File("take.avi");
    Record(take);
    ASSERT_EQ(worklist->GetCount(), 1);
    worklist->UpdateThumbnail(0);
    const RefPtr<CVxMemMappedRGBBmp> made = worklist->GetItem(0)->GetThumbnail();
    ASSERT_FALSE(made->IsEmpty()) << "no picture through the toolkit";
    EXPECT_EQ(CSize(100, 75), made->GetSize());

    // As the shell leaves it: a worklist file, the registry value, the cache file.
    const CString worklistFile = folder.File("take.mcw");
    {
        CFile file(worklistFile, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        worklist->Serialize(ar);
    }
    registry.Save(worklist.Get());
    const std::vector<BYTE> fileBytes = BytesOf(worklistFile);
    const std::vector<BYTE> raw = registry.Raw();
    ASSERT_EQ(raw.size(), fileBytes.size() + 4);
    EXPECT_EQ(fileBytes, std::vector<BYTE>(raw.begin() + 4, raw.end()));
    worklist->SaveThumbnailsCache(cacheFolder.Path());

    // Fresh models: one from the file, one from the registry value with the cache opened.
    WorklistHolder fromFile(services);
    {
        CFile file(worklistFile, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        fromFile->Serialize(ar);
    }
    ASSERT_EQ(fromFile->GetCount(), 1);
    EXPECT_STREQ(static_cast<LPCTSTR>(fromFile->GetItem(0)->GetFullPath()), static_cast<LPCTSTR>(take));

    WorklistHolder fromRegistry(services);
    registry.Load(fromRegistry.Get());
    ASSERT_EQ(fromRegistry->GetCount(), 1);
    EXPECT_STREQ(static_cast<LPCTSTR>(fromRegistry->GetItem(0)->GetFullPath()), static_cast<LPCTSTR>(take));
    fromRegistry->SetThumbnailsCacheFolder(cacheFolder.Path());
    // A conversion would take the convert control's source and let go of it: a marker left there
    // shows that none ran.
    RefPtr<IVexoraConvert> convert = fromRegistry->GetThumbnailsManager()->GetFactory().GetConvertControl();
    const CString marker = folder.File("marker.avi");
    ASSERT_TRUE(CopyFileA(take, marker, FALSE));
    CVxBstr markerText(marker);
    ASSERT_HRESULT_SUCCEEDED(convert->put_SourceFile(markerText.Get()));
    fromRegistry->UpdateThumbnail(0);
    const RefPtr<CVxMemMappedRGBBmp> cached = fromRegistry->GetItem(0)->GetThumbnail();
    EXPECT_EQ(made->GetSize(), cached->GetSize());
    EXPECT_EQ(PixelsOf(*made), PixelsOf(*cached));
    CVxBstr source;
    ASSERT_HRESULT_SUCCEEDED(convert->get_SourceFile(source.Receive()));
    EXPECT_STREQ(static_cast<LPCTSTR>(source.ToString()), static_cast<LPCTSTR>(marker)) << "the picture was made again";

    // The item that came back plays in the player dialog.
    bool playing = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        playing = WaitUntil([&] { return PlayerStateText(window.Handle()) == "Playing"; }, 20000);
        window.Close();
    });
    driver.Start();
    fromRegistry->GetItem(0)->PlayNormalSize(nullptr);
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(playing) << "the recording did not play";
    EXPECT_EQ((std::vector<std::string>{"restore", "save"}), services.playerCalls);
}

} // namespace
