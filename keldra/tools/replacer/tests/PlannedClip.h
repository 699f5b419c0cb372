// Test-only: a video with sound that needs neither the screen nor a sound device to be made, for
// a replacer test on a machine without any: planned frames of one grey and PCM sound written by
// the toolkit's AVI mux. The header names no DirectShow or framework type, so that a test of a
// dialog can use it.
#pragma once

#include <windows.h>

#include <string>

// The grey of every frame, as the screen shows it.
const COLORREF kPlannedClipGrey = RGB(0xA0, 0xA0, 0xA0);

// Writes five seconds of 160 x 120 RGB frames of the grey with 16-bit mono PCM sound into the
// file; false (with the test's failures) when it cannot.
bool WritePlannedClip(const std::wstring& path);
