// What a play control with a file open allows, read from the control on every call: the player's
// and the audio replacer's file states answer their commands through these. A failing read throws
// CVxHRFailedException unless said otherwise.
#pragma once

#include <windows.h>

#include "VexoraCapture.h"

long PlayControlState(IVexoraPlayControl* control);
// The open file's length in seconds.
double PlayControlDuration(IVexoraPlayControl* control);
long PlayControlRenderedStreams(IVexoraPlayControl* control);
// Whether the control rendered a stream of the kind (a VexoraPlay...Stream bit).
BOOL PlayControlRenders(IVexoraPlayControl* control, long stream);
// Whether the control can seek or step as the flags ask.
BOOL PlayControlCanSeek(IVexoraPlayControl* control, long flags);
// A picture without sound that the control reports busy; a failed read of the busy value is not
// busy.
BOOL PlayControlIsBusy(IVexoraPlayControl* control);

// Never while busy: play from stopped or paused, stop from paused or running, pause while running.
BOOL PlayControlCanPlay(IVexoraPlayControl* control);
BOOL PlayControlCanStop(IVexoraPlayControl* control);
BOOL PlayControlCanPause(IVexoraPlayControl* control);
// With a picture a frame step, not while busy; without one a seek (absolute forward, relative
// back).
BOOL PlayControlCanForward(IVexoraPlayControl* control);
BOOL PlayControlCanRewind(IVexoraPlayControl* control);
// A relative seek to the start and an absolute one to the end, not while busy.
BOOL PlayControlCanGoToStart(IVexoraPlayControl* control);
BOOL PlayControlCanGoToEnd(IVexoraPlayControl* control);
