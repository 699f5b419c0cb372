// What the replacer's status bar, volume tip and caption read, from the values the replacer
// reads off its controls.
#pragma once

#include "CString.h"

// Pane 161: the narration's capture while it runs or is paused, else the play control's state.
CString ReplacerStateText(long captureState, long playState);
// Pane 162: only the recorded time while a narration runs or is paused (22 blanks first), else
// the position and the duration.
CString ReplacerPositionText(long captureState, double recordedSeconds, double positionSeconds, double durationSeconds);
// The volume slider's tip for the play control's volume (hundredths of a dB, -4000..0).
CString ReplacerVolumeText(long volume);
// "Replace Audio", and " - " and the file name once a video is open.
CString ReplacerTitle(const CString& videoPath);
