#include "PictureFormatCases.h"

#include "CChunkBuilder.h"

namespace {

const uint32_t kRgb = 0;
const uint32_t kRle8 = 1;
const uint32_t kScreenCodec = MakeFourCC('K', 'S', 'C', 'R');

} // namespace

const std::vector<PictureFormatCase>& PictureFormatCases()
{
    // The header's size places the colour table (the platform reads it there), and the block holds
    // both: 256 entries when biClrUsed is 0 or past 256, biClrUsed's own otherwise. An uncompressed
    // picture's table moves behind a 40-byte header; a coded picture's block is the file's.
    static const std::vector<PictureFormatCase> cases = {
        {"EightBitsWithItsTable", 40, 40, 8, kRgb, 0, 256, true, 256},
        {"EightBitsOfFourColours", 40, 40, 8, kRgb, 4, 4, true, 4},
        {"EightBitsV5Header", 124, 124, 8, kRgb, 0, 256, true, 256},
        {"EightBitsV5HeaderTableAt40", 124, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsUsedAllOnesWholeTable", 40, 40, 8, kRgb, 0xFFFFFFFFu, 256, true, 256},
        {"EightBitsHeaderSizeZero", 0, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsCoreHeader", 12, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsHeaderSize2000", 2000, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsHeaderSize65536", 65536, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsHeaderSize2Gigabytes", 0x80000000u, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsHeaderSizeAllOnes", 0xFFFFFFFFu, 40, 8, kRgb, 0, 256, false, 0},
        {"EightBitsNoTable", 40, 40, 8, kRgb, 0, 0, false, 0},
        {"EightBitsShortTable", 40, 40, 8, kRgb, 0, 4, false, 0},
        {"EightBitsUsedAllOnesNoTable", 40, 40, 8, kRgb, 0xFFFFFFFFu, 0, false, 0},
        // A deeper picture's optimising table, used by palette displays alone, is not carried, and
        // its colours do not need it: one the block does not hold refuses nothing.
        {"Rgb24V5Header", 124, 124, 24, kRgb, 0, 0, true, 0},
        {"Rgb24OptimisingTable", 40, 40, 24, kRgb, 16, 16, true, 0},
        {"Rgb24OptimisingTableMissing", 40, 40, 24, kRgb, 16, 0, true, 0},
        {"Rgb24UsedAllOnesNoTable", 40, 40, 24, kRgb, 0xFFFFFFFFu, 0, true, 0},
        {"Rgb24HeaderSizeZero", 0, 40, 24, kRgb, 0, 0, false, 0},
        {"RunLengthWithItsTable", 40, 40, 8, kRle8, 2, 2, true, 2},
        {"RunLengthShortTable", 40, 40, 8, kRle8, 0, 2, false, 0},
        // A coded deeper picture keeps an optimising table its block holds and claims none it lacks.
        {"CodedOptimisingTable", 40, 40, 24, kScreenCodec, 16, 16, true, 16},
        {"CodedOptimisingTableMissing", 40, 40, 24, kScreenCodec, 16, 0, true, 0},
        {"CodedHeaderSizePastTheBlock", 2000, 40, 24, kScreenCodec, 0, 0, false, 0},
    };
    return cases;
}

std::vector<uint8_t> PictureFormatBlock(const PictureFormatCase& c)
{
    CChunkBuilder format;
    format.U32(c.headerSize);
    format.U32(4);
    format.U32(3);
    format.U16(1);
    format.U16(c.bitCount);
    format.U32(c.compression);
    format.Zeros(12);
    format.U32(c.clrUsed);
    format.U32(0);
    format.Zeros(c.headerBytes - 40);
    for (uint32_t i = 0; i < c.tableEntries; ++i)
    {
        format.U32(0x00010203u * (i + 1));
    }
    return format.Data();
}

AviStream PictureFormatStream(const PictureFormatCase& c)
{
    AviStream stream;
    stream.type = kAviVideoStream;
    stream.scale = 1;
    stream.rate = 15;
    stream.format = PictureFormatBlock(c);
    stream.chunks = {{0, 48, true}, {0, 0, true}, {0, 48, true}};
    return stream;
}
