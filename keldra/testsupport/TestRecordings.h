// Short recordings of the session's screen made through the models as the program makes them:
// an animation window over the region, the stream model's start with the coordinators agreeing,
// the source model's stop. For the tests that need a real recorded file.
#pragma once

#include <windows.h>

#include <string>

#include "ModelTestSupport.h"

// Records the region into the file for a little more than the seconds; the completion
// broadcast, or a failed assertion.
void RecordScreen(const RECT& region, const std::wstring& path, double seconds, Broadcast& completed);
