/*
 * Maps a media file's path and modification time to the file offset of its thumbnail record,
 * through one hash map whose key joins both values.
 */
#include "CKeldraThumbnailsCacheIndex.h"

namespace {
const UINT kBucketCount = 257;
} // namespace

CKeldraThumbnailsCacheIndex::CKeldraThumbnailsCacheIndex()
{
    // The table size has to be set while the map is still empty.
    m_map.InitHashTable(kBucketCount);
}

CKeldraThumbnailsCacheIndex::~CKeldraThumbnailsCacheIndex() = default;

BOOL CKeldraThumbnailsCacheIndex::RemoveAll()
{
    m_map.RemoveAll();
    return TRUE;
}

BOOL CKeldraThumbnailsCacheIndex::Add(const CString& name, const CTime& time, ULONGLONG offset)
{
    m_map.SetAt(CCacheFileHashTableKey(name, time), offset);
    return TRUE;
}

BOOL CKeldraThumbnailsCacheIndex::Lookup(const CString& name, const CTime& time, ULONGLONG& offset) const
{
    return m_map.Lookup(CCacheFileHashTableKey(name, time), offset);
}
