// An ASF stream described as the AVI layer describes a stream, so the toolkit's ASF and AVI
// readers offer the same media types and figures: video timed by its mean frame interval (30
// frames a second for a single frame), audio by its wave format, and every media object one
// chunk (its first fragment's position, its whole size, its key flag). A video stream whose last
// object comes before its first is described with no type, which no source offers.
#pragma once

#include "AsfStream.h"
#include "AviStream.h"

AviStream DescribeAsfStream(const AsfStream& stream);
