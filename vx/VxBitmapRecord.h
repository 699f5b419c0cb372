// The record a bitmap is stored as in an archive: width, height and pixel byte count as three
// 32-bit values, then the pixel bytes. Reading the three values is portable, so the bitmap and
// the fuzz target of its record take the same checks before anything is allocated.
#pragma once

#include "KfwTypes.h"

class CArchive;

struct VxBitmapRecord
{
    DWORD width;
    DWORD height;
    DWORD byteCount; // pixel bytes that follow
    DWORD blockSize; // the pixel block of width x height 24-bit rows; 0 for an empty record
};

// Row size in bytes of a 24-bit row of the width (4-byte aligned).
ULONGLONG VxBitmapRowSize(ULONGLONG width);

// The pixel block of a 24-bit bitmap: rows 4-byte aligned. FALSE for a size that cannot be a
// bitmap or a block beyond one 32-bit byte count.
bool VxBitmapBlockSize(LONGLONG width, LONGLONG height, DWORD& blockSize);

// Reads and checks the record's three values. Throws CArchiveException* badSchema for an empty
// record with pixel bytes, a size that cannot be a bitmap or a byte count beyond the block, and
// endOfFile when the values are cut or -- where the archive knows what is left -- the record
// promises more pixel bytes than remain, so a short record asks for no large block.
VxBitmapRecord VxReadBitmapRecord(CArchive& ar);
