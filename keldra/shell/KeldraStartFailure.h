// What a failed start of a recording says about its cause, for the main window's and the wizard's
// error boxes.
#pragma once

#include <windows.h>

// Whether the failure means that the platform's media player components are missing: one of the
// four failures an ASF target gives without them. Each caller then appends its own hint text.
BOOL KeldraIsMediaPlayerFailure(HRESULT hr, int targetFormat);
