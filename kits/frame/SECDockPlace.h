// Where a docking frame keeps one bar: its side, row and place in the row, its share of the
// side's length and its thickness across the side, or its floating position; and whether it is
// shown. The stored bar state is a list of these in a text format of our own.
#pragma once

#include <windows.h>

#include "CString.h"

struct SECDockPlace
{
    UINT nBarID = 0;
    BOOL bVisible = TRUE;
    UINT nSide = 0; // one CBRS_ALIGN_* side
    int nRow = 0;
    int nOrder = 0;
    // Thousandths of the side's length; 0 for the bar's own length.
    int nPerMille = 0;
    // Across the side, in pixels; 0 for the bar's own size.
    int nThickness = 0;
    BOOL bFloating = FALSE;
    POINT ptFloat = {0, 0};

    // "id,visible,side,row,order,per-mille,thickness,floating,x,y" with the side as T, B, L or R.
    CString Format() const;
    // FALSE (and *this unchanged) for text that is not exactly that, or values out of range.
    BOOL Parse(LPCSTR lpszText);
};
