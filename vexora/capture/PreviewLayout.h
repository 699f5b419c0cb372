// Where the preview picture goes in the preview window's client area for each size mode:
// 0 fit (largest size with the picture's proportions), 1 stretch (the whole area), 2 100 %,
// 3 75 %, 4 50 %, 5 200 % (centred).
#pragma once

#include <windows.h>

RECT PreviewRect(long sizeMode, LONG clientWidth, LONG clientHeight, LONG videoWidth, LONG videoHeight);

bool IsPreviewSizeMode(long sizeMode);
