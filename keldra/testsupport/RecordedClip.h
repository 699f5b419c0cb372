// Test-only: a short recording of the session's screen made by the toolkit's real capture
// control. The header names no DirectShow or framework type, so that a test of a dialog can use
// it: the framework's window class and the DirectShow headers do not meet in one source.
#pragma once

#include <windows.h>

#include <string>

// Registers the toolkit's modules into the test prefix (once per process).
void RegisterToolkit();
// Registers the toolkit's modules, then records about the given seconds of an animation with
// KSCR video into the file; false (with the test's failures) when it cannot.
bool RecordClip(const std::wstring& path, double seconds = 1.5);
// The animation step the screen shows at the centre of the window, a picture of such a recording
// (the window's own pixels, whoever draws them), or -1 for a pixel of no animation colour.
int RecordedStepShownBy(HWND window);
// A copy of the recording whose video stream names the FOURCC "ZZZZ" in place of the screen
// codec's, in the headers before the frames; false when there was nothing to rename.
bool CopyWithUnknownCodec(const std::wstring& from, const std::wstring& to);
