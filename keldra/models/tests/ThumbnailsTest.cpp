// Thumbnails of real recordings through the real toolkit: each frame scaled down into the box
// keeping its aspect and showing the recorded animation, pictures read back from a cache file
// without a conversion, and a changed file no longer matching its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFile.h"
#include "CVxBstr.h"
#include "CKeldraThumbnailsCache.h"
#include "CKeldraThumbnailsManager.h"
#include "CVxExceptionKinds.h"
#include "CVxMemMappedRGBBmp.h"
#include "CacheFileFolder.h"
#include "CaptureTestSupport.h"
#include "TempPath.h"
#include "TestRecordings.h"
#include "VxBitmapRecord.h"

namespace {
// Records short animations off the screen, has the thumbnails manager turn them into pictures, and
// judges those by size, centre colour or raw bytes. The cache case fills a cache folder itself
// with a picture made earlier, then points the manager at that folder. Whether a conversion ran is
// read from the convert control's source file, so the manager and the test must share one factory.
// The steps of that case build on each other and cannot be reordered.
const int kLeft = 40;
const int kTop = 40;

class ThumbnailsTest : public ::testing::Test
{
protected:
    // Registration comes before the test body, which creates the manager and the recordings that
    // need the toolkit's modules.
    void SetUp() override { RegisterModules(); }

    // A recording of a width x height animation.
    void Record(const TempPath& file, int width, int height)
    {
        const RECT region = {kLeft, kTop, kLeft + width, kTop + height};
        Broadcast completed{};
        // A fatal failure inside RecordScreen returns only from RecordScreen; the wrapper makes
        // this helper stop too, and callers wrap their call to Record for the same reason.
        ASSERT_NO_FATAL_FAILURE(RecordScreen(region, file.Path(), 0.5, completed));
    }

    // As a fixture member the apartment outlives the test body's locals, so interface pointers
    // held there are released before it ends.
    ComApartment com{COINIT_APARTMENTTHREADED};
};

RefPtr<CVxMemMappedRGBBmp> NewBitmap()
{
    return RefPtr<CVxMemMappedRGBBmp>(new CVxMemMappedRGBBmp);
}

// Copies the whole buffer, so comparing two results compares every stored byte.
std::vector<BYTE> PixelsOf(const CVxMemMappedRGBBmp& bitmap)
{
    return std::vector<BYTE>(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetByteCount());
}

// The animation step the picture shows at its centre (rows bottom-up), -1 for none.
int StepAtCentre(const CVxMemMappedRGBBmp& bitmap)
{
    const CSize size = bitmap.GetSize();
    const ULONGLONG stride = VxBitmapRowSize(static_cast<ULONGLONG>(size.cx));
    // Storage starts with the bottom row, so the row index is flipped: for 80x60, row 30 from the
    // top is stored row 60 - 1 - 30 = 29. A pixel takes three bytes, hence column 40 lies 120
    // bytes into the row.
    const BYTE* pixel = bitmap.GetPixels() + (size.cy - 1 - size.cy / 2) * stride + (size.cx / 2) * 3;
    return AnimationWindow::StepOfPixel(pixel);
}

std::wstring SourceFileOf(IVexoraConvert* pConvert)
{
    CVxBstr path;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_HRESULT_SUCCEEDED(pConvert->get_SourceFile(path.Receive()));
    return Widen(path.ToString());
}

TEST_F(ThumbnailsTest, RecordingsAreScaledDownIntoTheBoxKeepingTheirAspect)
{
    // The box is 100x77. 640x480 is bound by width: 480 * 100 / 640 = 75. 480x640 is bound by
    // height: 480 * 77 / 640 = 57.75, rounded up to 58. 80x60 already fits and is not enlarged.
    const struct
    {
        int width;
        int height;
        CSize picture;
    } cases[] = {{640, 480, CSize(100, 75)}, {80, 60, CSize(80, 60)}, {480, 640, CSize(58, 77)}};
    RefPtr<CKeldraThumbnailsManager> manager(new CKeldraThumbnailsManager);
    EXPECT_EQ(CSize(100, 77), manager->GetBox());
    for (const auto& c : cases)
    {
        TempPath file((L"thumb-" + std::to_wstring(c.width) + L"x" + std::to_wstring(c.height) + L".avi").c_str());
        ASSERT_NO_FATAL_FAILURE(Record(file, c.width, c.height));
        RefPtr<CVxMemMappedRGBBmp> bitmap = NewBitmap();
        manager->GetThumbnail(Narrow(file.Path()).c_str(), bitmap, FALSE);
        ASSERT_FALSE(bitmap->IsEmpty()) << c.width << "x" << c.height;
        EXPECT_EQ(c.picture, bitmap->GetSize()) << c.width << "x" << c.height;
        EXPECT_NE(-1, StepAtCentre(*bitmap)) << c.width << "x" << c.height << " shows no animation colour";
    }
}

TEST_F(ThumbnailsTest, CachedPictureServesUntilTheFileChanges)
{
    TempPath file(L"thumb-cached.avi");
    ASSERT_NO_FATAL_FAILURE(Record(file, 160, 120));
    const CString path(Narrow(file.Path()).c_str());
    CacheFileFolder folder;
    const CString folderText(folder.Folder().c_str());

    RefPtr<CKeldraThumbnailsManager> manager(new CKeldraThumbnailsManager);
    RefPtr<CVxMemMappedRGBBmp> made = NewBitmap();
    manager->GetThumbnail(path, made, FALSE);
    ASSERT_FALSE(made->IsEmpty());
    CFileStatus status;
    // The record is filed under the path and this modification time, the pair a later lookup has
    // to match.
    ASSERT_TRUE(CFile::GetStatus(path, status));
    {
        // The block destroys the writer before the manager is given the same folder.
        CKeldraThumbnailsCache writer;
        ASSERT_TRUE(writer.Open(folderText, 2));
        writer.Append(path, status.m_mtime, made);
    }
    EXPECT_STREQ("", static_cast<LPCTSTR>(manager->GetCacheFolder()));
    manager->SetCacheFolder(folderText);
    // The manager adds the final backslash that the folder text lacks.
    EXPECT_STREQ(static_cast<LPCTSTR>(folderText + "\\"), static_cast<LPCTSTR>(manager->GetCacheFolder()));

    // A conversion would take the convert control's source and let go of it: one left there shows
    // that none ran.
    TempPath marker(L"thumb-marker.avi");
    ASSERT_TRUE(CopyFileW(file.Path().c_str(), marker.Path().c_str(), FALSE));
    RefPtr<IVexoraConvert> convert = manager->GetFactory().GetConvertControl();
    CVxBstr markerText(Narrow(marker.Path()).c_str());
    ASSERT_HRESULT_SUCCEEDED(convert->put_SourceFile(markerText.Get()));

    RefPtr<CVxMemMappedRGBBmp> cached = NewBitmap();
    // TRUE restricts the call to the cache; FALSE lets it make a picture.
    manager->GetThumbnail(path, cached, TRUE);
    EXPECT_EQ(made->GetSize(), cached->GetSize());
    EXPECT_EQ(PixelsOf(*made), PixelsOf(*cached));
    EXPECT_EQ(marker.Path(), SourceFileOf(convert.Get()));

    // One second later on disk: the record's key no longer matches.
    HANDLE handle = CreateFileW(file.Path().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle);
    FILETIME written;
    ASSERT_TRUE(GetFileTime(handle, NULL, NULL, &written));
    // The two halves are joined so that a carry out of the low one is kept. File times count
    // 100-nanosecond units, so 10000000 of them is one second, a step that a time in whole seconds
    // still shows.
    ULARGE_INTEGER later;
    later.LowPart = written.dwLowDateTime;
    later.HighPart = written.dwHighDateTime;
    later.QuadPart += 10000000;
    written.dwLowDateTime = later.LowPart;
    written.dwHighDateTime = later.HighPart;
    // The result is kept and asserted only after the handle is closed, so a failure here does not
    // leave the file open.
    const BOOL touched = SetFileTime(handle, NULL, NULL, &written);
    CloseHandle(handle);
    ASSERT_TRUE(touched);

    RefPtr<CVxMemMappedRGBBmp> changed = NewBitmap();
    // Without a matching record the cache-only call throws instead of falling back to a
    // conversion.
    EXPECT_THROW(manager->GetThumbnail(path, changed, TRUE), CVxItemNotFoundException);
    EXPECT_EQ(marker.Path(), SourceFileOf(convert.Get())) << "the cache-only lookup started a conversion";
    manager->GetThumbnail(path, changed, FALSE);
    EXPECT_FALSE(changed->IsEmpty());
    // The marker is gone because the conversion put its own source in and then cleared it.
    EXPECT_EQ(L"", SourceFileOf(convert.Get())) << "no new picture was made";

    manager->SetCacheFolder("");
    // An empty folder stays empty; no backslash is added to it.
    EXPECT_STREQ("", static_cast<LPCTSTR>(manager->GetCacheFolder()));
}
} // namespace
