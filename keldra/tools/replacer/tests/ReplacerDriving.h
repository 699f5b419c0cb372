// Test-only: the audio replacer dialog driven from another thread through posted commands, as its
// menu would send them, and read through its status bar: File > Open with the file typed into the
// open dialog, and a narration recorded until its time passes a bound, then merged by Stop.
#pragma once

#include <windows.h>

#include <string>

// How long a step of the dialog is waited for at most.
const DWORD kReplacerWaitMs = 20000;
// How long a merge is waited for at most.
const DWORD kReplacerMergeWaitMs = 60000;

// Seconds of the last "hh:mm:ss.mmm" in a pane's text; -1 when there is none.
double LastSeconds(const std::string& text);
// A visible dialog of the replacer's thread with the caption; null when none came in time.
HWND WaitForReplacerDialog(HWND replacer, const std::string& caption);
void PostReplacerCommand(HWND replacer, UINT id);
// File > Open with the file typed into the file dialog: true once the file plays.
bool OpenThroughDialog(HWND replacer, const std::string& path);
// Record over the open video until the recorded time passes `seconds`, then Stop: true when the
// merged file plays.
bool NarrateAndMerge(HWND replacer, double seconds);
