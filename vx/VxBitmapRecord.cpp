#include "VxBitmapRecord.h"

#include "CArchive.h"
#include "CArchiveException.h"

ULONGLONG VxBitmapRowSize(ULONGLONG width)
{
    return ((width * 24 + 31) / 8) & ~3ULL;
}

bool VxBitmapBlockSize(LONGLONG width, LONGLONG height, DWORD& blockSize)
{
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    const ULONGLONG size = VxBitmapRowSize(static_cast<ULONGLONG>(width)) * static_cast<ULONGLONG>(height);
    // The pixel block must fit one 32-bit byte count.
    if (size > 0xFFFFFFFFULL)
        return false;
    blockSize = static_cast<DWORD>(size);
    return true;
}

VxBitmapRecord VxReadBitmapRecord(CArchive& ar)
{
    VxBitmapRecord record = {0, 0, 0, 0};
    ar >> record.width >> record.height >> record.byteCount;
    if (record.width == 0 || record.height == 0)
    {
        // An empty record carries no pixel bytes.
        if (record.byteCount != 0)
            AfxThrowArchiveException(CArchiveException::badSchema);
        return record;
    }
    if (!VxBitmapBlockSize(record.width, record.height, record.blockSize) || record.byteCount > record.blockSize)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Pixel bytes the input cannot hold end the input before the block is made.
    ULONGLONG remaining = 0;
    if (ar.GetRemaining(remaining) && record.byteCount > remaining)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return record;
}
