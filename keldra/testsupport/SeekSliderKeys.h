// Test-only: a dialog's seek slider driven by its keys as a user presses them (RealKeyPress), on a
// clip whose length is no whole number of the slider's steps, for the player and Replace Audio
// alike. Right and Left move the thumb one line, Page Down and Page Up one page, the way each key
// says; the time pane follows the thumb, and the paused picture is the clip's frame at that time.
// The header names no DirectShow or framework type, so that a test of a dialog can use it.
#pragma once

#include <windows.h>

#include <string>

#include "RealKeyPress.h"

// The clip: pictures of the pattern and its mirror image in turn, with sound or without, 7.633 s in
// all, each frame stored no whole number of milliseconds long, as a recording's often is.
const SIZE kSeekKeysClipSize = {320, 240};

// Writes the clip (the toolkit's modules registered first); false, with the test's failures, when
// it cannot.
bool WriteSeekKeysClip(const std::wstring& path, bool withSound = true);

// From the driver's thread, on the dialog showing the clip paused with the thumb at its start:
// the keys pressed in turn on `slider`, each checked once handled against the thumb, the time pane
// (pane 1) and, after a page, the picture in `pictureWindow`. "" when each went as it says, else
// what each that did not showed.
std::string PressSeekSliderKeys(RealKeyPress& keys, HWND dialog, HWND slider, HWND pictureWindow, DWORD waitMs);
