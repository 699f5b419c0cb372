// A GDI bitmap.
#pragma once

#include "CGdiObject.h"
#include "CSize.h"

class CBitmap : public CGdiObject
{
public:
    // Loads a bitmap resource of the module that holds this code.
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateCompatibleBitmap(HDC dc, int width, int height);
    int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
