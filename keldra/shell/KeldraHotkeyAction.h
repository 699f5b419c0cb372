// What a global hot key does for the window that runs the captures (the main window, or the
// wizard while it runs): the start/stop key posts Start or Stop, the pause/resume key Pause or
// Resume while a capture runs or is paused, the frame key Next Frame; the drawing key opens the
// drawing pad over the window during a running, timed capture and beeps otherwise (a manual
// capture, none at all, a pad that cannot be put up). While the window is disabled (the pad is
// up) only the drawing key counts, and it closes the pad. `captureState` is the source model's
// capture state (-1 without one); `source` is read only while a capture runs.
#pragma once

#include "CKeldraAppDrawingOptionsModel.h"
#include "CKeldraAppSettingsModel.h"
#include "CKeldraSourceModel.h"

class CVxObserverDispatcher;
class CWnd;

void RunKeldraHotkey(CWnd& window, CVxObserverDispatcher* padObserver, int hotkeyId,
                     const CKeldraAppSettingsModel& settings, CKeldraAppDrawingOptionsModel& drawing, int captureState,
                     CKeldraSourceModel* source);
