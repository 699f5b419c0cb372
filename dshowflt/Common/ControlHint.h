// A status line under a property page that names the control the mouse is over: the text is
// the module's string resource whose id is the control's id.
#pragma once

#include <streams.h>

struct ControlHintState
{
    HWND lastControl;
};

// When the control differs from the one last remembered: remembers it and shows its string
// (at most 256 characters) in the text window, or "" when the module has none.
void SetControlHint(ControlHintState* state, HWND control, HWND text);
