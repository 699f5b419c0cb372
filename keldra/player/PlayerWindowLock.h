// The play control's window lock, which the player and the audio replacer set around a step that
// must not move them: while it is set the dialog keeps its place and only its video is laid out.
#pragma once

#include <functional>

#include <windows.h>

#include "VexoraCapture.h"

// A failing control throws CVxHRFailedException.
void SetPlayerWindowLock(IVexoraPlayControl* control, BOOL lock);
// FALSE without a control or when the control cannot say.
BOOL IsPlayerWindowLocked(IVexoraPlayControl* control);
// For a WM_WINDOWPOSCHANGING: while the lock is set, `layout` runs once with the lock off (so its
// own moves go through; a failure it meets is passed over), the move is cancelled and TRUE is
// returned. FALSE, nothing done, while the lock is off: the move goes on as asked.
BOOL KeepPlayerPlaceWhileLocked(IVexoraPlayControl* control, WINDOWPOS* windowPos, const std::function<void()>& layout);
