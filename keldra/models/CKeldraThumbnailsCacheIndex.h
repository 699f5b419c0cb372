// The in-memory index of the thumbnail cache file: from a media file's path and modification time
// to the file offset of its record. Built once when the cache file is opened for reading.
#pragma once

#include "CCacheFileHashTableKey.h"
#include "CMap.h"

class CKeldraThumbnailsCacheIndex
{
public:
    CKeldraThumbnailsCacheIndex();
    CKeldraThumbnailsCacheIndex(const CKeldraThumbnailsCacheIndex&) = delete;
    CKeldraThumbnailsCacheIndex& operator=(const CKeldraThumbnailsCacheIndex&) = delete;
    virtual ~CKeldraThumbnailsCacheIndex();

    virtual BOOL RemoveAll();
    // An equal key already present gets the new offset, so the later of two records wins.
    virtual BOOL Add(const CString& name, const CTime& time, ULONGLONG offset);
    virtual BOOL Lookup(const CString& name, const CTime& time, ULONGLONG& offset) const;

    INT_PTR GetCount() const { return m_map.GetCount(); }

private:
    CMap<CCacheFileHashTableKey, const CCacheFileHashTableKey&, ULONGLONG, ULONGLONG> m_map;
};
