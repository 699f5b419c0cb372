/*
 * Supplies thumbnails, trying the cache first and the factory second. GetThumbnail reads the
 * file's modification time, asks the cache index for an offset and lets the cache read the record
 * there. When that gives no picture, the factory grabs a frame and a helper turns it into the
 * bitmap. A grabbed picture is not added to the cache here.
 */
#include "CKeldraThumbnailsManager.h"

#include "CFile.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxMemMappedRGBBmp.h"
#include "KeldraThumbnailPicture.h"

namespace {
const int kBoxWidth = 100;
const int kBoxHeight = 77;
const int kReadMode = 1;
} // namespace

CKeldraThumbnailsManager::CKeldraThumbnailsManager() : m_boxWidth(kBoxWidth), m_boxHeight(kBoxHeight)
{
}

CKeldraThumbnailsManager::~CKeldraThumbnailsManager() = default;

void CKeldraThumbnailsManager::SetCacheFolder(const CString& folder)
{
    if (folder.IsEmpty())
    {
        m_cache.Close();
        return;
    }
    m_cache.Open(folder, kReadMode);
}

CString CKeldraThumbnailsManager::GetCacheFolder() const
{
    const CString path = m_cache.GetFilePath();
    return path.IsEmpty() ? CString() : CVxFileUtility().GetPath(path);
}

void CKeldraThumbnailsManager::GetThumbnail(const CString& path, RefPtr<CVxMemMappedRGBBmp> bitmap, BOOL cacheOnly)
{
    CFileStatus status;
    // The time is part of the key, so a file changed since its record was written misses the
    // cache.
    if (CFile::GetStatus(path, status) && GetCachedThumbnail(path, status.m_mtime, bitmap))
    {
        return;
    }
    if (cacheOnly)
    {
        throw CVxItemNotFoundException("");
    }

    CKeldraSafeArray format;
    CKeldraSafeArray bits;
    m_factory.Grab(path, GetBox(), format, bits);
    KeldraCreateThumbnail(format, bits, *bitmap);
}

BOOL CKeldraThumbnailsManager::GetCachedThumbnail(const CString& path, const CTime& modified,
                                                  RefPtr<CVxMemMappedRGBBmp> bitmap)
{
    ULONGLONG offset = 0;
    if (!m_cache.GetIndex().Lookup(path, modified, offset))
    {
        return FALSE;
    }
    m_cache.Read(offset, bitmap);
    // A record that could not be read leaves the bitmap empty and counts as a miss, so
    // GetThumbnail goes on to grab.
    return !bitmap->IsEmpty();
}
