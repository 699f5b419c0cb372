// Icons from bitmap resources and the built-in logical palettes.
#pragma once

#include "CPalette.h"

// An icon of the given size from a bitmap resource, the mask colour
// transparent; null when the resource is missing. The caller destroys it.
HICON CreateIconFromBitmap(UINT bitmapId, int width, int height, COLORREF maskColor);

// Builds built-in palette 0 to 4 (216, 253, 256, 256 and 256 entries) and
// attaches it to the palette object; FALSE (nothing attached) for another
// number or when the palette cannot be made.
BOOL CreateBuiltInPalette(int number, CPalette& palette);
