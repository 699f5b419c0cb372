// What the main window shows of a recording, as numbers only: the status mode of a capture state,
// the notification-area icon's state for a mode and its blink partner, the record indicator's
// icon, and when a second of capture time has passed since the last blink. The frame and the
// record indicator apply them to what the source model reports.
#pragma once

#include "KfwTypes.h"

// The frame's status modes.
enum KeldraStatusMode
{
    KeldraStatusIdle = 0,
    KeldraStatusCapturing = 1,
    KeldraStatusPaused = 2
};

// The notification-area icon's states, in the order the frame registers them.
enum KeldraTrayState
{
    KeldraTrayIdle = 0,
    KeldraTrayContinuous = 1,
    KeldraTrayContinuousBlink = 2,
    KeldraTrayTimeDelay = 3,
    KeldraTrayTimeDelayBlink = 4,
    KeldraTrayManual = 5,
    KeldraTrayManualBlink = 6,
    KeldraTrayDrawing = 7,
    KeldraTrayPaused = 8,
    KeldraTrayStateCount = 9
};

// Capturing (4) gives the capturing mode, paused (5) the paused mode, every other state idle.
int KeldraStatusModeFor(int captureState);
// The tray state for a status mode; while capturing it follows the capture mode, and a capture
// mode the program does not know keeps the current state.
int KeldraTrayStateFor(int statusMode, int captureMode, int currentState);
// The other picture of a capturing state's pair; every other state stays.
int KeldraBlinkedTrayState(int state);
// Whether a blink is due: a full second of capture time since the last one.
BOOL KeldraIsBlinkDue(LONGLONG elapsedMs, LONGLONG lastBlinkMs);
// The tray icon's blink clock, as the frame and the wizard keep it: a capture time of 0 or less
// starts counting again (FALSE); otherwise, when a blink is due, the time becomes the last blink's
// and the answer is TRUE.
BOOL KeldraAdvanceBlinkClock(LONGLONG elapsedMs, LONGLONG& lastBlinkMs);
// The record indicator's icon: the paused icon in state 5; otherwise the capture mode's steady
// icon when not blinking yet (last blink 0), else the other one of the pair than the one shown.
// 0 (no change) for a capture mode the program does not know.
UINT KeldraRecordIconFor(int captureState, int captureMode, LONGLONG lastBlinkMs, UINT shownIcon);
