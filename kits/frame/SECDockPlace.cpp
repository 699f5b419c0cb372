#include "SECDockPlace.h"

#include <cstdio>

#include "ControlBarStyles.h"

namespace {

const int kMaxRow = 63;
const int kMaxPerMille = 1000;
const int kMaxThickness = 4096;
// Screen coordinates beyond this are damage, not a monitor.
const int kMaxCoordinate = 65536;

char SideLetter(UINT side)
{
    switch (side)
    {
    case CBRS_ALIGN_TOP:
        return 'T';
    case CBRS_ALIGN_BOTTOM:
        return 'B';
    case CBRS_ALIGN_LEFT:
        return 'L';
    case CBRS_ALIGN_RIGHT:
        return 'R';
    default:
        return '?';
    }
}

UINT SideOfLetter(char letter)
{
    switch (letter)
    {
    case 'T':
        return CBRS_ALIGN_TOP;
    case 'B':
        return CBRS_ALIGN_BOTTOM;
    case 'L':
        return CBRS_ALIGN_LEFT;
    case 'R':
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

CString SECDockPlace::Format() const
{
    CString text;
    text.Format("%u,%d,%c,%d,%d,%d,%d,%d,%d,%d", nBarID, bVisible ? 1 : 0, SideLetter(nSide), nRow, nOrder, nPerMille,
                nThickness, bFloating ? 1 : 0, static_cast<int>(ptFloat.x), static_cast<int>(ptFloat.y));
    return text;
}

BOOL SECDockPlace::Parse(LPCSTR lpszText)
{
    unsigned id = 0;
    int visible = 0;
    char side = 0;
    int row = 0;
    int order = 0;
    int perMille = 0;
    int thickness = 0;
    int floating = 0;
    int x = 0;
    int y = 0;
    int consumed = 0;
    if (!lpszText || std::sscanf(lpszText, "%u,%d,%c,%d,%d,%d,%d,%d,%d,%d%n", &id, &visible, &side, &row, &order,
                                 &perMille, &thickness, &floating, &x, &y, &consumed) != 10)
        return FALSE;
    if (lpszText[consumed] != '\0' || id == 0 || id > 0xFFFF || !Within(visible, 0, 1) || !SideOfLetter(side) ||
        !Within(row, 0, kMaxRow) || !Within(order, 0, kMaxRow) || !Within(perMille, 0, kMaxPerMille) ||
        !Within(thickness, 0, kMaxThickness) || !Within(floating, 0, 1) ||
        !Within(x, -kMaxCoordinate, kMaxCoordinate) || !Within(y, -kMaxCoordinate, kMaxCoordinate))
        return FALSE;
    nBarID = id;
    bVisible = visible;
    nSide = SideOfLetter(side);
    nRow = row;
    nOrder = order;
    nPerMille = perMille;
    nThickness = thickness;
    bFloating = floating;
    ptFloat.x = static_cast<LONG>(x);
    ptFloat.y = static_cast<LONG>(y);
    return TRUE;
}
