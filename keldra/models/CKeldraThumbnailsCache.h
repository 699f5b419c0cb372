// The thumbnail cache file "Cache.mcc" of one folder: opened for reading, when its index of
// records is built once and pictures are read on demand, or created empty for writing, when
// pictures are appended. A file opened either way denies writing to other openers. Opening and
// walking need no platform; the pictures are the platform's bitmaps (CKeldraThumbnailsCacheWin32).
#pragma once

#include "CFile.h"
#include "CKeldraThumbnailsCacheIndex.h"
#include "RefPtr.h"

class CVxMemMappedRGBBmp;

class CKeldraThumbnailsCache
{
public:
    enum State
    {
        Closed = 0,
        OpenedForReading = 1,
        CreatedForWriting = 2
    };

    CKeldraThumbnailsCache();
    CKeldraThumbnailsCache(const CKeldraThumbnailsCache&) = delete;
    CKeldraThumbnailsCache& operator=(const CKeldraThumbnailsCache&) = delete;
    virtual ~CKeldraThumbnailsCache();

    // Closes first, then opens the folder's cache file: mode 1 reads an existing file (its
    // signature, the folder without regard to case, the walk of its records), mode 2 creates or
    // truncates it. FALSE, with the cache closed, for another mode, a file that cannot be opened
    // or used, and any exception while opening.
    BOOL Open(const CString& folder, int mode);
    // Closes the file and empties the index; TRUE.
    BOOL Close();
    // Adds a record of the picture at the end of the file: only while a file is open and with a
    // picture. Every failure is swallowed; a record whose writing stopped half-way keeps next
    // and picture offset 0, where a later walk ends.
    void Append(const CString& name, const CTime& time, RefPtr<CVxMemMappedRGBBmp> bitmap);
    // Empties the bitmap, then reads the picture of the record at that offset into it; every
    // failure is swallowed (the bitmap may stay empty).
    void Read(ULONGLONG offset, RefPtr<CVxMemMappedRGBBmp> bitmap);

    CFile& GetFile() { return m_file; }
    // The open file's path; empty when closed.
    CString GetFilePath() const;
    State GetState() const { return m_state; }
    const CKeldraThumbnailsCacheIndex& GetIndex() const { return m_index; }

private:
    BOOL OpenForReading(const CString& folder);
    BOOL CreateForWriting(const CString& folder);

    CFile m_file;
    State m_state = Closed;
    CKeldraThumbnailsCacheIndex m_index;
};
