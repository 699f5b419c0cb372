/*
 * Keeps a bitmap whose pixels can be drawn by GDI and also read or written directly through
 * m_pixels. Create and the loading half of Serialize obtain a block size and pass it to Build,
 * while LoadBitmap attaches a resource and leaves m_pixels and m_mapping null. Replacing the
 * contents starts with ReleaseBitmap, which also clears up after a build that stopped half-way.
 */
#include "CVxMemMappedRGBBmp.h"

#include <cstring>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemoryException.h"
#include "CVxException.h"
#include "VxBitmapRecord.h"

CVxMemMappedRGBBmp::CVxMemMappedRGBBmp() : m_pixels(nullptr), m_mapping(nullptr)
{
}

CVxMemMappedRGBBmp::~CVxMemMappedRGBBmp()
{
    // A virtual call from a destructor runs this class's own version, whatever a derived class
    // overrides.
    ReleaseBitmap();
}

bool CVxMemMappedRGBBmp::Build(int width, int height, DWORD blockSize)
{
    // The invalid handle asks for memory backed by the page file. The size is passed as a high and
    // a low half, and a DWORD needs only the low one.
    m_mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, blockSize, nullptr);
    if (!m_mapping)
        return false;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows run from bottom to top.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The pixels start at offset 0 of the mapping. Deleting the bitmap does not close the
    // mapping's handle, so ReleaseBitmap does that itself.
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
    // The memcpy below relies on this limit. A smaller count leaves the rest of the block zero, as
    // a new page-file mapping starts out.
    if (!VxBitmapBlockSize(width, height, blockSize) || byteCount > blockSize)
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
        // Leaves the object empty, not half built, before the exception goes on.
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
    // RestoreDC later selects the original bitmap back, since a bitmap still selected into a
    // device context cannot be deleted.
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
        // The device context is the caller's, so its stretch mode is put back.
        dc->SetStretchBltMode(previous);
    }
    memory.RestoreDC(saved);
}

void CVxMemMappedRGBBmp::ReleaseBitmap()
{
    // The pointer goes first because deleting the section unmaps the pixels; the mapping is closed
    // after the section that uses it.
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
    // Rows of a section made by Build are padded to a multiple of 4 bytes: 3 pixels take 9 bytes,
    // stored as 12, so 2 rows count 24.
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

    // The record comes from a file: its sizes are checked before the block is made.
    ReleaseBitmap();
    const VxBitmapRecord record = VxReadBitmapRecord(ar);
    if (record.blockSize == 0)
        return;
    if (!Build(static_cast<int>(record.width), static_cast<int>(record.height), record.blockSize))
        AfxThrowMemoryException();
    // A short read means that the file ended early; the partly filled bitmap is dropped before the
    // throw.
    if (ar.Read(m_pixels, record.byteCount) != record.byteCount)
    {
        ReleaseBitmap();
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}
