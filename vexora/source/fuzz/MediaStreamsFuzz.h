// What the toolkit's sources build from a file's streams, checked on any bytes: a stream the
// checks let through has a whole duration and every sample time inside a media time, its format
// block holds its picture's header and the colour table behind it, and its uncompressed frames
// hold its picture; in a Windows tree its media type is built as the sources build it and must
// agree, its header and colour table inside its own block. Shared by the AVI, WAV and ASF media fuzz targets.
#pragma once

#include <cstddef>
#include <vector>

#include "AviStream.h"

void CheckDescribedStreams(const std::vector<AviStream>& streams, size_t fileSize);
