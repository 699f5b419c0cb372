#include "KeldraThumbnailsCacheFile.h"

#include "CArchive.h"
#include "CArchiveException.h"
#include "CFile.h"
#include "CKeldraThumbnailsCacheIndex.h"
#include "CMemFile.h"

const char kKeldraCacheSignature[] = "Vexora MM Thumbnails Cache";
const char kKeldraCacheFileName[] = "Cache.mcc";

namespace {
// A record's fixed fields and a path of usual length fit in one read of this many bytes.
const UINT kRecordReadSize = 512;
// Width, height and byte count in front of a picture's pixel bytes.
const ULONGLONG kPictureSizesBytes = 12;

struct RecordHeader
{
    ULONGLONG next = 0;
    ULONGLONG picture = 0;
    CString name;
    CTime time;
    ULONGLONG keyEnd = 0; // offset of the first byte after the key's time
};

// Where the archive has got to in its file: the file's length less what the archive has not
// handed out yet.
ULONGLONG ArchivePosition(const CArchive& ar, ULONGLONG length)
{
    ULONGLONG remaining = 0;
    ar.GetRemaining(remaining);
    return length - remaining;
}

// Reads the header of the record at `start` through an archive over `file`, whose first byte lies
// at `base` in the cache file (the record's start for a copy of its first bytes, else 0).
RecordHeader ReadRecordHeader(CFile& file, ULONGLONG start, ULONGLONG base)
{
    const ULONGLONG length = file.GetLength();
    file.Seek(static_cast<LONGLONG>(start - base), CFile::begin);
    CArchive ar(&file, CArchive::load, static_cast<int>(kRecordReadSize));
    RecordHeader header;
    ar >> header.next >> header.picture >> header.name >> header.time;
    header.keyEnd = base + ArchivePosition(ar, length);
    return header;
}

// The header of the record at `start`: parsed from one read of its first bytes, and read through
// the file only when those bytes end inside it (a long name) while the file goes on.
RecordHeader ReadFirstBytesOrFile(CFile& file, ULONGLONG start, ULONGLONG length)
{
    BYTE bytes[kRecordReadSize];
    const UINT count = static_cast<UINT>(length - start < kRecordReadSize ? length - start : kRecordReadSize);
    file.Seek(static_cast<LONGLONG>(start), CFile::begin);
    const UINT got = file.Read(bytes, count);
    CMemFile memory(bytes, got);
    try
    {
        return ReadRecordHeader(memory, start, start);
    }
    catch (CArchiveException* e)
    {
        if (got == length - start)
        {
            throw;
        }
        e->Delete();
    }
    return ReadRecordHeader(file, start, 0);
}

bool IsWalkableRecord(ULONGLONG start, const RecordHeader& header, ULONGLONG length)
{
    return header.next > start && header.next <= length && header.picture == header.keyEnd &&
           header.next - header.picture >= kPictureSizesBytes;
}
} // namespace

void KeldraWriteCacheHeader(CFile& file, const CString& folder)
{
    CArchive ar(&file, CArchive::store);
    ar << CString(kKeldraCacheSignature) << folder;
    ar.Close();
}

BOOL KeldraReadCacheHeader(CFile& file, const CString& folder)
{
    const ULONGLONG length = file.GetLength();
    CArchive ar(&file, CArchive::load, static_cast<int>(kRecordReadSize));
    CString signature;
    ar >> signature;
    if (signature.Compare(kKeldraCacheSignature) != 0)
    {
        return FALSE;
    }
    CString storedFolder;
    ar >> storedFolder;
    if (storedFolder.CompareNoCase(folder) != 0)
    {
        return FALSE;
    }
    file.Seek(static_cast<LONGLONG>(ArchivePosition(ar, length)), CFile::begin);
    return TRUE;
}

void KeldraWalkCacheRecords(CFile& file, CKeldraThumbnailsCacheIndex& index)
{
    const ULONGLONG length = file.GetLength();
    ULONGLONG start = file.GetPosition();
    while (start < length)
    {
        const RecordHeader header = ReadFirstBytesOrFile(file, start, length);
        if (!IsWalkableRecord(start, header, length))
        {
            return;
        }
        index.Add(header.name, header.time, start);
        start = header.next;
    }
}
