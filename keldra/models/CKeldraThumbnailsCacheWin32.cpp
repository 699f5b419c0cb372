// The cache's pictures: platform bitmaps written into and read from the open file.
#include "CArchive.h"
#include "CException.h"
#include "CKeldraThumbnailsCache.h"
#include "CVxException.h"
#include "CVxMemMappedRGBBmp.h"

// A record is two 8-byte offsets (the next record, the picture), the name, the time and then the
// bitmap's serialized form. For a record starting at 1000 the picture offset lies at 1008 and the
// name at 1016. Failures are swallowed, so the caller is not told that nothing usable was written.
void CKeldraThumbnailsCache::Append(const CString& name, const CTime& time, RefPtr<CVxMemMappedRGBBmp> bitmap)
{
    if (!m_file.IsOpen() || !bitmap || bitmap->IsEmpty())
    {
        return;
    }
    try
    {
        // The record's offsets are written last, so an append that stops half-way leaves them 0.
        const ULONGLONG start = m_file.SeekToEnd();
        CArchive key(&m_file, CArchive::store);
        key << static_cast<ULONGLONG>(0) << static_cast<ULONGLONG>(0) << name << time;
        // Closing writes out the archive's buffer; before that the file position would not yet
        // count the key's bytes.
        key.Close();
        const ULONGLONG picture = m_file.GetPosition();
        CArchive pixels(&m_file, CArchive::store);
        bitmap->Serialize(pixels);
        pixels.Close();
        const ULONGLONG next = m_file.GetPosition();
        m_file.Seek(static_cast<LONGLONG>(start), CFile::begin);
        CArchive offsets(&m_file, CArchive::store);
        offsets << next << picture;
        offsets.Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const CVxException&)
    {
    }
}

void CKeldraThumbnailsCache::Read(ULONGLONG offset, RefPtr<CVxMemMappedRGBBmp> bitmap)
{
    if (!bitmap)
    {
        return;
    }
    // The old picture goes first, so a closed cache leaves the bitmap empty rather than stale.
    bitmap->ReleaseBitmap();
    if (!m_file.IsOpen())
    {
        return;
    }
    try
    {
        m_file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
        CArchive header(&m_file, CArchive::load);
        ULONGLONG next = 0;
        ULONGLONG picture = 0;
        header >> next >> picture;
        header.Close();
        // The stored offset skips the name and time, whose length varies.
        m_file.Seek(static_cast<LONGLONG>(picture), CFile::begin);
        CArchive pixels(&m_file, CArchive::load);
        bitmap->Serialize(pixels);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const CVxException&)
    {
    }
}
