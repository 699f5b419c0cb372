// A recording that runs (or is paused) when the program is asked to end, by the main window's
// close or by the end of the user's session, is stopped before the program asks anything: the
// stop finishes its file, so no answer, no cancel and no end the system forces meanwhile can cost
// it. Its end is handled at once, so the worklist knows the recorded file before it is saved, but
// without the capturing report: the program is on its way out, and a question about the worklist
// may follow (the caller brings its window back for it). A cancelled end leaves the recording stopped.
#pragma once

#include <windows.h>

class CKeldraSourceModel;

// Stops a recording that runs or is paused and handles its end; FALSE when none ran.
BOOL KeldraStopRecordingForEnd(CKeldraSourceModel& source);
// TRUE while the end of a recording stopped so is handled: the windows leave their report out.
BOOL KeldraIsRecordingStoppedForEnd();
