// The pictures of the worklist's media files: looked up in the cache file by the file's path and
// modification time, else grabbed by the factory and scaled into a box of 100 x 77 pixels. Made
// pictures reach the cache file only when the worklist rewrites it.
#pragma once

#include "CKeldraThumbnailsCache.h"
#include "CKeldraThumbnailsFactory.h"
#include "CRefCountImpl.h"
#include "IRefCount.h"
#include "RefPtr.h"

class CTime;
class CVxMemMappedRGBBmp;

class CKeldraThumbnailsManager : public stingray::foundation::CRefCountImpl<stingray::foundation::IRefCount>
{
public:
    // Sets up the factory; throws what its constructor throws.
    CKeldraThumbnailsManager();
    ~CKeldraThumbnailsManager() override;

    // An empty folder closes the cache; any other opens that folder's cache file for reading
    // (a file that cannot be used leaves the cache closed, and every picture is then made).
    void SetCacheFolder(const CString& folder);
    // The folder of the open cache file with its trailing separator; empty when none is open.
    CString GetCacheFolder() const;
    // Fills the bitmap with the file's picture: from the cache when the file's modification time
    // can be read and a record of that path and time exists; else, unless cacheOnly (then
    // CVxItemNotFoundException with an empty text), grabbed through the factory. A grab without a
    // usable size, or with fewer pixel bytes than its rows need, throws CVxException "Failed to
    // generate thumbnail.".
    void GetThumbnail(const CString& path, RefPtr<CVxMemMappedRGBBmp> bitmap, BOOL cacheOnly);
    // Fills the bitmap from the cache's record of the path and the modification time the caller
    // already knows (a walk over a folder's listing asks no file on its own); TRUE when the bitmap
    // is then not empty, FALSE when there is no such record or it holds no picture.
    BOOL GetCachedThumbnail(const CString& path, const CTime& modified, RefPtr<CVxMemMappedRGBBmp> bitmap);

    CSize GetBox() const { return CSize(m_boxWidth, m_boxHeight); }
    CKeldraThumbnailsFactory& GetFactory() { return m_factory; }

private:
    CKeldraThumbnailsFactory m_factory;
    CKeldraThumbnailsCache m_cache;
    const int m_boxWidth;
    const int m_boxHeight;
};
