// What the tests of the play control's parts share: the speech decoder registered into the test
// prefix beside the modules every toolkit test registers, and a short recording of a known
// animation with KSCR video and speech-coded sound, made by the real capture control.
#pragma once

#include <string>

#include "CaptureTestSupport.h"

// Registers the toolkit's modules and the speech decoder once per process; the decoder is
// unregistered when every test has run.
void RegisterPlayModules();

// Records about two seconds of the animation into `path`: KSCR video and KQEL sound from the
// session's null sink monitor.
void RecordKscrWithSpeech(const std::wstring& path);
