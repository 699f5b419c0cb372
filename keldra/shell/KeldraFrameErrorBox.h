// The frame's error box: the failure's own text, or a text of the frame's table when it has none.
#pragma once

#include "KeldraFrameTexts.h"

void ShowFrameError(const char* text, KeldraFrameTextId fallback);
