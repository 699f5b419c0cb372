// Small helpers of the naming templates.
#pragma once

#include "CString.h"

// Nonzero when bit tagId of the mask's low byte is set; a tag id outside 0
// to 5 throws CVxException with an empty text.
int IsTagEnabled(int mask, int tagId);
// Swaps the letter case of every character; always TRUE.
BOOL ToggleCase(CString& text);
