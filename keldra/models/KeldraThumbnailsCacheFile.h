// The thumbnail cache file "Cache.mcc" in the archive encoding: the signature string, the string
// of the folder that holds the file (no trailing separator), then the records one after the other:
// next (64-bit offset of the byte after the record), picture offset (64-bit), the media file's
// path (string) and modification time (64-bit seconds), then at the picture offset the picture as
// CVxMemMappedRGBBmp stores it (width, height, byte count, pixel bytes). Reading needs no
// platform, so the walk is checked on every platform and fuzzed on the host.
#pragma once

#include "CString.h"
#include "KfwTypes.h"

class CFile;
class CKeldraThumbnailsCacheIndex;

extern const char kKeldraCacheSignature[];
extern const char kKeldraCacheFileName[];

// Writes the signature and the folder string at the file's position.
void KeldraWriteCacheHeader(CFile& file, const CString& folder);

// Reads the header at the file's position and leaves the file just after it. TRUE when the
// signature matches exactly and the folder without regard to case; a file that ends inside the
// header throws CArchiveException*.
BOOL KeldraReadCacheHeader(CFile& file, const CString& folder);

// Walks the records from the file's position to its end, adding each to the index under the
// offset where it starts. A planted or damaged record cannot make the walk loop or leave the file:
// the walk stops before a record whose next offset does not move forward or lies past the end, or
// whose picture does not start right after its key with room for the picture's sizes; the records
// before it stay in the index. A file that ends inside a record's header throws
// CArchiveException* (a name length is read no further than the file goes).
void KeldraWalkCacheRecords(CFile& file, CKeldraThumbnailsCacheIndex& index);
