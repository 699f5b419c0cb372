// Whether a window's controls show their texts: each control's text, measured with the control's
// own font, fits the control, each button draws its whole caption (its pixels, enabled and
// disabled, against a copy with ample room and the caption drawn as a disabled one is), and no two
// visible sibling controls overlap (group boxes, frames, tab controls and child dialogs, which hold
// other controls, aside).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One line per fault found among the window's descendants, naming the window, the control's
// class, id and text and the sizes that disagree; empty when everything fits.
std::vector<std::string> FindControlFitFaults(HWND window, const std::string& name);
