/*
 * Opens one folder's thumbnail cache file for reading or writing and keeps the file, the state and
 * the index in step. Open begins with Close and also fails through it, so a rejected header or an
 * exception half-way leaves no file open and no entries in the index.
 */
#include "CKeldraThumbnailsCache.h"

#include "CException.h"
#include "CVxFileUtility.h"
#include "KeldraThumbnailsCacheFile.h"

namespace {
const int kReadMode = 1;
const int kCreateMode = 2;

// The folder as the file stores it (no trailing separator) and the file's path in it.
CString CacheFolder(const CString& folder)
{
    CString bare(folder);
    // Path and header both use this form, so a folder given with or without its trailing separator
    // is treated alike.
    CVxFileUtility().SetTrailingSlash(bare, FALSE);
    return bare;
}

CString CacheFilePath(const CString& bareFolder)
{
    return CVxFileUtility().CombinePath(bareFolder, kKeldraCacheFileName);
}
} // namespace

CKeldraThumbnailsCache::CKeldraThumbnailsCache() = default;

CKeldraThumbnailsCache::~CKeldraThumbnailsCache()
{
    Close();
}

BOOL CKeldraThumbnailsCache::Open(const CString& folder, int mode)
{
    Close();
    try
    {
        const BOOL opened = mode == kReadMode     ? OpenForReading(folder)
                            : mode == kCreateMode ? CreateForWriting(folder)
                                                  : FALSE;
        if (opened)
        {
            // The cast relies on the mode numbers matching the State values, 1 for reading and 2
            // for writing; change them together.
            m_state = static_cast<State>(mode);
            return TRUE;
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    Close();
    return FALSE;
}

BOOL CKeldraThumbnailsCache::OpenForReading(const CString& folder)
{
    const CString bare = CacheFolder(folder);
    if (!m_file.Open(CacheFilePath(bare), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
    {
        return FALSE;
    }
    if (!KeldraReadCacheHeader(m_file, bare))
    {
        // The file is still open here; Open closes it when it sees FALSE.
        return FALSE;
    }
    KeldraWalkCacheRecords(m_file, m_index);
    return TRUE;
}

BOOL CKeldraThumbnailsCache::CreateForWriting(const CString& folder)
{
    const CString bare = CacheFolder(folder);
    if (!m_file.Open(CacheFilePath(bare),
                     CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary))
    {
        return FALSE;
    }
    KeldraWriteCacheHeader(m_file, bare);
    return TRUE;
}

BOOL CKeldraThumbnailsCache::Close()
{
    if (m_file.IsOpen())
    {
        // Abort, unlike Close, does not throw, which matters because the destructor comes through
        // here too.
        m_file.Abort();
    }
    m_index.RemoveAll();
    m_state = Closed;
    return TRUE;
}

CString CKeldraThumbnailsCache::GetFilePath() const
{
    return m_file.IsOpen() ? m_file.GetFilePath() : CString();
}
