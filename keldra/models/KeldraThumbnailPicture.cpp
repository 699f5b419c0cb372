#include "KeldraThumbnailPicture.h"

#include <cstring>

#include "CVxException.h"
#include "CVxMemMappedRGBBmp.h"
#include "CVxStringDepository.h"
#include "VxBitmapRecord.h"

namespace {
const int kFailedText = 0;

const CVxStringDepository& ThumbnailTexts()
{
    static const CVxStringDepository texts{{kFailedText, "Failed to generate thumbnail."}};
    return texts;
}

// Where a VIDEOINFOHEADER keeps its bitmap header's width and height.
const ULONG kFormatWidthOffset = 52;
const ULONG kFormatHeightOffset = 56;

[[noreturn]] void ThrowFailed()
{
    throw CVxException(ThumbnailTexts().GetString(kFailedText));
}

LONG ReadLong(const BYTE* bytes, ULONG offset)
{
    LONG value = 0;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}
} // namespace

void KeldraCreateThumbnail(CKeldraSafeArray& format, CKeldraSafeArray& bits, CVxMemMappedRGBBmp& bitmap)
{
    const BYTE* header = format.Access();
    if (header == nullptr || format.GetByteCount() < kFormatHeightOffset + sizeof(LONG))
    {
        ThrowFailed();
    }
    const LONG width = ReadLong(header, kFormatWidthOffset);
    const LONG height = ReadLong(header, kFormatHeightOffset);
    if (width < 1 || height < 1)
    {
        ThrowFailed();
    }
    // The bitmap copies whole rows: a frame shorter than that is no picture.
    const BYTE* pixels = bits.Access();
    if (pixels == nullptr || bits.GetByteCount() < VxBitmapRowSize(static_cast<ULONGLONG>(width)) * height)
    {
        ThrowFailed();
    }
    if (!bitmap.Create(width, height, pixels, 0))
    {
        ThrowFailed();
    }
}
