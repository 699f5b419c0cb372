// Whether what a file says about a stream can be handed to decoders and renderers: sizes and
// times read from a file are worked out in 64-bit arithmetic and refused when they pass what a
// Windows `long` sample size or a 64-bit media time holds. Platform-neutral, so the media fuzz
// targets run the same checks the toolkit's sources and media information make.
#pragma once

#include <cstdint>
#include <vector>

#include "AviStream.h"

// The largest sample a stream may hand out: sizes and lengths of samples are 32-bit `long`s.
const uint64_t kLargestSampleBytes = 0x7FFFFFFF;
// The largest decoded picture a coded stream (or one whose size its header alone gives: an 8-bit
// one the AVI source decodes itself, one no frame holds) may claim, at the widest pixel a decoder
// gives (32 bits), for every source: the screen codec takes no picture over 256 MB at its 24 bits, so what
// a source offers it decodes, and a picture a decoder would take more than a 32-bit process can
// spare on is refused as the file's fault, before any buffer is sized from it.
const uint64_t kLargestDecodedPictureBytes = uint64_t{256} * 1024 * 1024;

// The bytes of an uncompressed picture, rows padded to whole 32-bit words; 0 for a width, height
// (either sign) or bit count no picture has, or a picture larger than one sample can hold.
uint64_t DibImageBytes(int64_t width, int64_t height, uint32_t bitCount);

// The uncompressed layouts a BI_BITFIELDS picture is offered as, from its depth and the three
// colour masks after the 40-byte header.
enum class AviBitfields
{
    None,
    Rgb565,
    Rgb555,
    Rgb32,
};
// A format block too short for the masks takes its depth's masks other than BI_RGB's (5-6-5 at 16
// bits; 8-8-8 at 32, BI_RGB's own); any other depth or masks give None.
AviBitfields BitfieldsLayout(const std::vector<uint8_t>& format);
// The three masks a layout other than None has, red first.
void BitfieldsMasks(AviBitfields layout, uint32_t masks[3]);

// Where a picture's colour table lies in its format block, as the platform reads it: at the
// header's own size (biSize) from the header's start, behind the three colour masks that follow a
// 40-byte BI_BITFIELDS header (a larger header holds them inside). Its entries: biClrUsed, or all
// 2^bits when that is 0, at most 2^bits, for 1 to 8 bits; biClrUsed, at most the 256 a
// VIDEOINFO's table holds, for deeper pictures (a table only palette displays use), or none when
// the block does not hold them.
struct DibColourTable
{
    uint64_t offset = 0;
    uint32_t entries = 0;
};
// False for a header under 40 bytes or past its block, or an indexed picture's (1 to 8 bits)
// table the block does not hold: its pixels have no colours without it. A BI_BITFIELDS header
// without a table needs no masks in the block (BitfieldsLayout takes its depth's own).
bool DibColourTableOf(const uint8_t* header, uint64_t blockBytes, DibColourTable& table);

// The media time (100 ns units) of `count` steps of `scale` / `rate` seconds, 0 when the rate is
// 0; false when it passes what a 64-bit media time holds.
bool StreamStepsTime(uint64_t count, uint64_t scale, uint64_t rate, int64_t& time);

// Whether the stream can be offered: a video picture whose header (and colour table, for an
// indexed picture) its format block holds (DibColourTableOf), of a usable size that its uncompressed frames (BI_RGB, or
// BI_BITFIELDS with a layout BitfieldsLayout knows) hold or, coded, decoded by the AVI source
// itself (IsDecodedIndexedStream) or uncompressed in frames none of which holds data, no side past
// 16384 and a decoded 32-bit picture within kLargestDecodedPictureBytes, a sound format with a block
// alignment and a byte rate, no chunk larger than one sample, and a whole-stream duration a media
// time holds. The AVI and ASF sources and the media information ask this one check.
bool IsOfferableStream(const AviStream& stream);
