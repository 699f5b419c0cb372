// Pictures' format blocks as a file gives them and what the toolkit makes of each: whether the
// stream is offered, and with how many colour entries behind its header. A 4 x 3 picture whose
// header says it is `headerSize` bytes, stored in `headerBytes` bytes (at least 40), with
// `tableEntries` colour entries behind them (each told apart by its index) and `clrUsed` in the
// header. One table for the stream checks and the media type the AVI source builds.
#pragma once

#include <cstdint>
#include <vector>

#include "AviStream.h"

struct PictureFormatCase
{
    const char* name;
    uint32_t headerSize;
    uint32_t headerBytes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t clrUsed;
    uint32_t tableEntries;
    bool offered;
    // The colour entries the offered type carries behind its header.
    uint32_t offeredEntries;
};

const std::vector<PictureFormatCase>& PictureFormatCases();

std::vector<uint8_t> PictureFormatBlock(const PictureFormatCase& c);
// A video stream of the picture: two frames of 48 bytes (more than any depth of the table takes)
// around a dropped one.
AviStream PictureFormatStream(const PictureFormatCase& c);
