// A reference-counted 24-bit bottom-up DIB section whose pixel block lives in
// an anonymous, page-file backed file mapping. It draws itself at any size
// and serialises as width, height and byte count (32-bit each) followed by
// the pixel rows as they lie in memory.
#pragma once

#include "CBitmap.h"
#include "CDC.h"
#include "CRect.h"
#include "CRefCountImpl.h"
#include "IRefCount.h"
#include "IVxSerializable.h"

class CVxMemMappedRGBBmp : public stingray::foundation::CRefCountImpl<stingray::foundation::IRefCount>,
                           public IVxSerializable
{
public:
    CVxMemMappedRGBBmp();
    CVxMemMappedRGBBmp(const CVxMemMappedRGBBmp&) = delete;
    CVxMemMappedRGBBmp& operator=(const CVxMemMappedRGBBmp&) = delete;
    ~CVxMemMappedRGBBmp() override;

    // Replaces the contents with a width x height bitmap and copies byteCount
    // bytes of pixel rows from pixels (a whole pixel block when byteCount is
    // 0; nothing when pixels is null). A size of 0 or less leaves the object
    // empty; a byte count larger than the pixel block is refused (FALSE,
    // object empty). TRUE when the bitmap is attached.
    virtual BOOL Create(int width, int height, const void* pixels, DWORD byteCount);
    // Replaces the contents with a bitmap resource of this module; throws
    // CVxException with an empty text when there is none. Such a bitmap has
    // no pixel block of its own.
    virtual void LoadBitmap(UINT resourceId);
    // Copies (equal sizes) or stretches (COLORONCOLOR) the source rectangle
    // (null: the whole bitmap) onto the destination rectangle (null: the
    // bitmap's size at 0,0). Nothing when empty or without a device context.
    virtual void Draw(CDC* dc, const CRect* destination, const CRect* source);
    // Empties the object; it can be created again.
    virtual void ReleaseBitmap();

    BOOL IsEmpty() const { return m_bitmap.GetSafeHandle() == nullptr; }
    CSize GetSize() const;
    int GetByteCount() const;
    const BYTE* GetPixels() const { return m_pixels; }
    HBITMAP GetBitmapHandle() const { return m_bitmap; }

    void Serialize(CArchive& ar) override;

private:
    // Builds the mapping and the DIB section; FALSE when the system refuses.
    bool Build(int width, int height, DWORD blockSize);

    BYTE* m_pixels;
    CBitmap m_bitmap;
    HANDLE m_mapping;
};
