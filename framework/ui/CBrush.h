// A GDI brush.
#pragma once

#include "CGdiObject.h"

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    // The result is dropped here; to learn of a failure, construct an empty brush and call
    // CreateSolidBrush.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    // The system owns this brush, unlike those the other two make.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    BOOL CreatePatternBrush(HBITMAP bitmap) { return Attach(::CreatePatternBrush(bitmap)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};
