// The streams of a media file the toolkit reads itself: an AVI file through its AVI reader,
// else a WAV file through its WAV reader. NotAvi means neither.
#pragma once

#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"
#include "CAviReader.h"

AviReadStatus ReadMediaStreams(CAviByteSource& source, std::vector<AviStream>& streams);
