// What a test checks of the program Keldra.exe asked to end while it records: the recording's
// file finished as a stop finishes it, and the program's question where the user can answer it.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// The AVI file is whole: its RIFF lists hold every byte of the file, the legacy index (idx1)
// lists chunks, and the video stream's header and indexes count every frame the file holds.
::testing::AssertionResult AviIsFinished(const std::string& path);

// The box (another process's) is where the user sees and answers it: shown, not minimised, wholly
// on the screen, the topmost window at the centre of each of its buttons, the foreground window,
// and the keyboard's focus on one of its buttons. Waited for up to the time: a window manager hands
// the activation over a moment after it shows a window.
::testing::AssertionResult ComesInViewWithTheKeyboard(HWND box, DWORD timeoutMs);
