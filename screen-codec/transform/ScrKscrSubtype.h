// MEDIASUBTYPE_KSCR: the media subtype of KSCR video, the four-character code (kScrFourCC) in the
// standard video subtype pattern. The encoder's output, the decoder's input, their registration
// and the tests name it from here.
#pragma once

#include <guiddef.h>

extern const GUID MEDIASUBTYPE_KSCR;
