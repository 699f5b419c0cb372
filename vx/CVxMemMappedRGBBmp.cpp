#include "CVxMemMappedRGBBmp.h"

#include <cstring>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemoryException.h"
#include "CVxException.h"

CVxMemMappedRGBBmp::CVxMemMappedRGBBmp() : m_pixels(nullptr), m_mapping(nullptr)
{
}

CVxMemMappedRGBBmp::~CVxMemMappedRGBBmp()
{
    ReleaseBitmap();
}

ULONGLONG CVxMemMappedRGBBmp::RowSize(ULONGLONG width)
{
    return ((width * 24 + 31) / 8) & ~3ULL;
}

bool CVxMemMappedRGBBmp::BlockSize(LONGLONG width, LONGLONG height, DWORD& blockSize)
{
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    ULONGLONG size = RowSize(static_cast<ULONGLONG>(width)) * static_cast<ULONGLONG>(height);
    // The pixel block must fit one 32-bit byte count.
    if (size > 0xFFFFFFFFULL)
        return false;
    blockSize = static_cast<DWORD>(size);
    return true;
}

bool CVxMemMappedRGBBmp::Build(int width, int height, DWORD blockSize)
{
    m_mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, blockSize, nullptr);
    if (!m_mapping)
        return false;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, m_mapping, 0);
    if (!section)
    {
        ReleaseBitmap();
        return false;
    }
    m_pixels = static_cast<BYTE*>(bits);
    m_bitmap.Attach(section);
    return true;
}

BOOL CVxMemMappedRGBBmp::Create(int width, int height, const void* pixels, DWORD byteCount)
{
    ReleaseBitmap();
    DWORD blockSize = 0;
    if (!BlockSize(width, height, blockSize) || byteCount > blockSize)
        return FALSE;
    try
    {
        if (!Build(width, height, blockSize))
            return FALSE;
        if (pixels)
            std::memcpy(m_pixels, pixels, byteCount == 0 ? blockSize : byteCount);
    }
    catch (...)
    {
        ReleaseBitmap();
        throw;
    }
    return !IsEmpty();
}

void CVxMemMappedRGBBmp::LoadBitmap(UINT resourceId)
{
    ReleaseBitmap();
    if (!m_bitmap.LoadBitmap(resourceId))
        throw CVxException("");
}

void CVxMemMappedRGBBmp::Draw(CDC* dc, const CRect* destination, const CRect* source)
{
    if (IsEmpty() || !dc || !dc->GetSafeHdc())
        return;
    CSize size = GetSize();
    CRect whole(0, 0, size.cx, size.cy);
    const CRect& src = source ? *source : whole;
    const CRect& dst = destination ? *destination : whole;

    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    int saved = memory.SaveDC();
    memory.SelectObject(m_bitmap.GetSafeHandle());
    if (src.Width() == dst.Width() && src.Height() == dst.Height())
    {
        dc->BitBlt(dst.left, dst.top, dst.Width(), dst.Height(), &memory, src.left, src.top, SRCCOPY);
    }
    else
    {
        int previous = dc->SetStretchBltMode(COLORONCOLOR);
        dc->StretchBlt(dst.left, dst.top, dst.Width(), dst.Height(), &memory, src.left, src.top, src.Width(),
                       src.Height(), SRCCOPY);
        dc->SetStretchBltMode(previous);
    }
    memory.RestoreDC(saved);
}

void CVxMemMappedRGBBmp::ReleaseBitmap()
{
    m_pixels = nullptr;
    m_bitmap.DeleteObject();
    if (m_mapping)
        ::CloseHandle(m_mapping);
    m_mapping = nullptr;
}

CSize CVxMemMappedRGBBmp::GetSize() const
{
    BITMAP info;
    if (IsEmpty() || !m_bitmap.GetBitmap(&info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

int CVxMemMappedRGBBmp::GetByteCount() const
{
    BITMAP info;
    if (IsEmpty() || !m_bitmap.GetBitmap(&info))
        return 0;
    return info.bmWidthBytes * info.bmHeight;
}

void CVxMemMappedRGBBmp::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // A bitmap without a pixel block of its own (a resource) stores as empty.
        if (!m_pixels)
        {
            ar << static_cast<DWORD>(0) << static_cast<DWORD>(0) << static_cast<DWORD>(0);
            return;
        }
        CSize size = GetSize();
        DWORD byteCount = static_cast<DWORD>(GetByteCount());
        ar << static_cast<DWORD>(size.cx) << static_cast<DWORD>(size.cy) << byteCount;
        ar.Write(m_pixels, byteCount);
        return;
    }

    DWORD width = 0;
    DWORD height = 0;
    DWORD byteCount = 0;
    ar >> width >> height >> byteCount;
    ReleaseBitmap();
    if (width == 0 || height == 0)
    {
        // An empty record carries no pixel bytes.
        if (byteCount != 0)
            AfxThrowArchiveException(CArchiveException::badSchema);
        return;
    }
    // The record comes from a file: refuse sizes that cannot be a bitmap and
    // byte counts that would run past the pixel block.
    DWORD blockSize = 0;
    if (!BlockSize(width, height, blockSize) || byteCount > blockSize)
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (!Build(static_cast<int>(width), static_cast<int>(height), blockSize))
        AfxThrowMemoryException();
    if (ar.Read(m_pixels, byteCount) != byteCount)
    {
        ReleaseBitmap();
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}
