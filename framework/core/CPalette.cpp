/*
 * Creates a palette and reads it back through the handle held by CGdiObject. If creation fails,
 * Attach refuses the null handle and any earlier palette stays.
 */
#include "CPalette.h"

BOOL CPalette::CreatePalette(const LOGPALETTE* palette)
{
    return Attach(::CreatePalette(palette));
}

int CPalette::GetEntryCount() const
{
    // For a palette, GDI's GetObject writes the entry count as a 16-bit WORD.
    WORD count = 0;
    return GetObject(sizeof(count), &count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    return m_hObject ? ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries) : 0;
}
