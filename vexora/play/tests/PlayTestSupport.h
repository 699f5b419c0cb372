// What the tests of the play control's parts share: a short recording of a known animation with
// KSCR video and speech-coded sound, made by the real capture control.
#pragma once

#include <string>

#include "CaptureTestSupport.h"

// Records about two seconds of the animation into `path`: KSCR video and KQEL sound from the
// session's null sink monitor.
void RecordKscrWithSpeech(const std::wstring& path);
