// The worklist's pictures on a real recording through the real toolkit: one made for a listed
// item, the cache file rewritten from the items' pictures and read back by fresh worklists
// without a conversion, and an empty worklist leaving an old cache file as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CVxBstr.h"
#include "CKeldraThumbnailsManager.h"
#include "CVxFileUtility.h"
#include "CVxMemMappedRGBBmp.h"
#include "CaptureTestSupport.h"
#include "ComApartment.h"
#include "KeldraWorklistMessageIds.h"
#include "Registration.h"
#include "TempPath.h"
#include "TestRecordings.h"
#include "VxBitmapRecord.h"
#include "WorklistTestSupport.h"

namespace {

// 160 x 120 fits the box as 100 x 75.
const RECT kRegion = {40, 40, 200, 160};
const char kCacheFileName[] = "Cache.mcc";

// The animation step the picture shows at its centre (rows bottom-up), -1 for none.
int StepAtCentre(const CVxMemMappedRGBBmp& bitmap)
{
    const CSize size = bitmap.GetSize();
    const ULONGLONG stride = VxBitmapRowSize(static_cast<ULONGLONG>(size.cx));
    const BYTE* pixel = bitmap.GetPixels() + (size.cy - 1 - size.cy / 2) * stride + (size.cx / 2) * 3;
    return AnimationWindow::StepOfPixel(pixel);
}

CString SourceFileOf(IVexoraConvert* pConvert)
{
    CVxBstr path;
    EXPECT_HRESULT_SUCCEEDED(pConvert->get_SourceFile(path.Receive()));
    return path.ToString();
}

class WorklistThumbnailsTest : public ::testing::Test
{
protected:
    // One recording for the whole program's cases.
    static void SetUpTestSuite()
    {
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_recording.reset(new TempPath(L"worklist-thumbs.avi"));
        Broadcast completed{};
        RecordScreen(kRegion, s_recording->Path(), 2.0, completed);
    }
    static void TearDownTestSuite() { s_recording.reset(); }

    void SetUp() override
    {
        RegisterModules();
        ASSERT_TRUE(s_recording->Exists()) << "no recording";
        recording = Observe(*worklist.Get(), &recorder);
    }
    void TearDown() override { recording.End(); }

    static CString RecordingPath() { return CString(Narrow(s_recording->Path()).c_str()); }

    // The recording listed in the worklist; its index.
    static int ListRecording(CKeldraProjectModel* list)
    {
        const CString path = RecordingPath();
        CVxFileUtility files;
        return list->AddFile(files.GetPath(path), files.GetFileName(path));
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    WorklistHolder worklist{services};
    WorklistRecorder recorder;
    Registration recording;
    TestFolder cacheFolder{"worklist_thumbs_cache"};

    static std::unique_ptr<TempPath> s_recording;
};

std::unique_ptr<TempPath> WorklistThumbnailsTest::s_recording;

TEST_F(WorklistThumbnailsTest, ListedRecordingGetsItsPictureThroughTheToolkit)
{
    const int index = ListRecording(worklist.Get());
    RefPtr<CKeldraItemModel> item = worklist->GetItem(index);
    ASSERT_FALSE(item->IsThumbnailValid());

    // Not in any cache: refreshing leaves it without a picture and says nothing.
    recorder.Clear();
    worklist->RefreshThumbnails();
    EXPECT_FALSE(item->IsThumbnailValid());
    EXPECT_TRUE(item->GetThumbnail()->IsEmpty());
    EXPECT_TRUE(recorder.Received().empty());

    worklist->UpdateThumbnail(index);
    EXPECT_TRUE(item->IsThumbnailValid());
    RefPtr<CVxMemMappedRGBBmp> picture = item->GetThumbnail();
    ASSERT_FALSE(picture->IsEmpty());
    EXPECT_EQ(CSize(100, 75), picture->GetSize());
    EXPECT_NE(-1, StepAtCentre(*picture)) << "the picture shows no animation colour";
    // Marked valid first, then the picture made.
    ASSERT_EQ(recorder.Received().size(), 2u);
    for (const WorklistBroadcast& received : recorder.Received())
    {
        EXPECT_EQ(received.typeId, WorklistItemChangedMessageId);
        EXPECT_EQ(received.index, index);
    }

    // A listed file that is gone: marked valid so it is not asked for again, with no picture.
    const int gone = worklist->AddFile(cacheFolder.Path(), "gone.avi");
    recorder.Clear();
    worklist->UpdateThumbnail(gone);
    EXPECT_TRUE(worklist->GetItem(gone)->IsThumbnailValid());
    EXPECT_TRUE(worklist->GetItem(gone)->GetThumbnail()->IsEmpty());
    ASSERT_EQ(recorder.Received().size(), 1u);
    EXPECT_EQ(recorder.Received()[0].index, gone);

    // -1 does nothing, even with an item selected.
    worklist->SelectOnly(gone);
    worklist->GetItem(gone)->SetThumbnailValid(FALSE);
    recorder.Clear();
    worklist->UpdateThumbnail(-1);
    EXPECT_FALSE(worklist->GetItem(gone)->IsThumbnailValid());
    EXPECT_TRUE(recorder.Received().empty());
}

TEST_F(WorklistThumbnailsTest, SavedPicturesComeBackFromTheCacheWithoutAConversion)
{
    const int index = ListRecording(worklist.Get());
    worklist->UpdateThumbnail(index);
    const RefPtr<CVxMemMappedRGBBmp> made = worklist->GetItem(index)->GetThumbnail();
    ASSERT_FALSE(made->IsEmpty());
    // Written from no cache, then rewritten while the manager reads it: the manager lets go of the
    // file meanwhile and reads it again after.
    worklist->SaveThumbnailsCache(cacheFolder.Path());
    EXPECT_STREQ("", static_cast<LPCTSTR>(worklist->GetThumbnailsManager()->GetCacheFolder()));
    worklist->SetThumbnailsCacheFolder(cacheFolder.Path());
    worklist->SaveThumbnailsCache(cacheFolder.Path());
    EXPECT_STREQ(static_cast<LPCTSTR>(worklist->GetThumbnailsManager()->GetCacheFolder()),
                 static_cast<LPCTSTR>(cacheFolder.Path() + "\\"));

    // Fresh models opening the cache: refreshing takes the picture from it.
    {
        WorklistHolder fresh(services);
        const int freshIndex = ListRecording(fresh.Get());
        fresh->SetThumbnailsCacheFolder(cacheFolder.Path());
        WorklistRecorder freshRecorder;
        Registration freshRecording = Observe(*fresh.Get(), &freshRecorder);
        fresh->RefreshThumbnails();
        freshRecording.End();
        RefPtr<CKeldraItemModel> item = fresh->GetItem(freshIndex);
        EXPECT_TRUE(item->IsThumbnailValid());
        EXPECT_EQ(made->GetSize(), item->GetThumbnail()->GetSize());
        EXPECT_EQ(PixelsOf(*made), PixelsOf(*item->GetThumbnail()));
        // The item's own message and the worklist's second word for the index.
        EXPECT_EQ(freshRecorder.Count(WorklistItemChangedMessageId), 2u);
    }

    // Fresh models asked for a picture that may be made: a conversion would take the convert
    // control's source and let go of it, so a marker left there shows that none ran.
    WorklistHolder fresh(services);
    const int freshIndex = ListRecording(fresh.Get());
    fresh->SetThumbnailsCacheFolder(cacheFolder.Path());
    TempPath marker(L"worklist-thumbs-marker.avi");
    ASSERT_TRUE(CopyFileW(s_recording->Path().c_str(), marker.Path().c_str(), FALSE));
    RefPtr<IVexoraConvert> convert = fresh->GetThumbnailsManager()->GetFactory().GetConvertControl();
    const CString markerPath(Narrow(marker.Path()).c_str());
    CVxBstr markerText(markerPath);
    ASSERT_HRESULT_SUCCEEDED(convert->put_SourceFile(markerText.Get()));
    fresh->UpdateThumbnail(freshIndex);
    EXPECT_EQ(PixelsOf(*made), PixelsOf(*fresh->GetItem(freshIndex)->GetThumbnail()));
    EXPECT_STREQ(static_cast<LPCTSTR>(SourceFileOf(convert.Get())), static_cast<LPCTSTR>(markerPath))
        << "the picture was made again";
}

TEST_F(WorklistThumbnailsTest, NothingToSaveLeavesTheOldCacheFileAlone)
{
    const CString cacheFile = cacheFolder.File(kCacheFileName);
    WriteFile(cacheFile, "an older cache file");

    // An empty worklist, then a listed item with an empty folder given.
    worklist->SaveThumbnailsCache(cacheFolder.Path());
    EXPECT_EQ(ReadFile(cacheFile), "an older cache file");
    const int index = ListRecording(worklist.Get());
    worklist->UpdateThumbnail(index);
    ASSERT_FALSE(worklist->GetItem(index)->GetThumbnail()->IsEmpty());
    worklist->SaveThumbnailsCache(CString());
    EXPECT_EQ(ReadFile(cacheFile), "an older cache file");
}

} // namespace
