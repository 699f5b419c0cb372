// A GDI logical palette.
#pragma once

#include "CGdiObject.h"

// Adds palette calls to CGdiObject, which owns the handle and deletes it; the HPALETTE conversion
// only lends it.
class CPalette : public CGdiObject
{
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};
