// The colour converter: single pixels of each layout (8-bit ones through a colour table), then
// whole frames of odd widths and both row orders through a real graph.
#include <gtest/gtest.h>

#include "ComApartment.h"
#include "CRgb24Converter.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "RecordingSinks.h"
#include "RgbRowConversion.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"

namespace {

struct PixelCase
{
    RgbSourceLayout layout;
    uint8_t in[4];
    uint8_t blue, green, red;
};

const PixelCase kPixels[] = {
    {RgbSourceLayout::Rgb32, {0x10, 0x20, 0x30, 0xFF}, 0x10, 0x20, 0x30},
    {RgbSourceLayout::Rgb32, {0xFF, 0x00, 0x80, 0x00}, 0xFF, 0x00, 0x80},
    {RgbSourceLayout::Rgb565, {0x00, 0xF8}, 0x00, 0x00, 0xFF},
    {RgbSourceLayout::Rgb565, {0xE0, 0x07}, 0x00, 0xFF, 0x00},
    {RgbSourceLayout::Rgb565, {0x1F, 0x00}, 0xFF, 0x00, 0x00},
    {RgbSourceLayout::Rgb565, {0xFF, 0xFF}, 0xFF, 0xFF, 0xFF},
    {RgbSourceLayout::Rgb565, {0x10, 0x84}, 0x84, 0x82, 0x84},
    {RgbSourceLayout::Rgb565, {0x21, 0x08}, 0x08, 0x04, 0x08},
    {RgbSourceLayout::Rgb555, {0x00, 0x7C}, 0x00, 0x00, 0xFF},
    {RgbSourceLayout::Rgb555, {0xE0, 0x03}, 0x00, 0xFF, 0x00},
    {RgbSourceLayout::Rgb555, {0x1F, 0x00}, 0xFF, 0x00, 0x00},
    {RgbSourceLayout::Rgb555, {0x10, 0x42}, 0x84, 0x84, 0x84},
    {RgbSourceLayout::Rgb555, {0x00, 0x80}, 0x00, 0x00, 0x00},
};

TEST(RgbRowConversion, EachLayoutWidensChannelsToFullScale)
{
    for (const PixelCase& c : kPixels)
    {
        uint8_t row[2 * 4];
        const size_t bytes = RgbSourceBitCount(c.layout) / 8;
        // Two pixels, so a conversion that reads the wrong stride shows.
        memcpy(row, c.in, bytes);
        memcpy(row + bytes, c.in, bytes);
        uint8_t out[6] = {};
        ConvertRowToRgb24(c.layout, row, out, 2);
        for (int px = 0; px < 2; px++)
        {
            EXPECT_EQ(out[px * 3 + 0], c.blue) << static_cast<int>(c.layout) << " in " << int(c.in[1]) << int(c.in[0]);
            EXPECT_EQ(out[px * 3 + 1], c.green);
            EXPECT_EQ(out[px * 3 + 2], c.red);
        }
    }
}

TEST(RgbRowConversion, EightBitIndexesTakeTheirTablesColoursAndBlackPastItsEnd)
{
    // Two entries (blue, green, red, unused); index 2 lies past the table.
    const uint8_t colours[] = {0x10, 0x20, 0x30, 0xFF, 0xA0, 0xB0, 0xC0, 0x00};
    RgbColourTable table;
    table.colours = colours;
    table.entries = 2;
    const uint8_t row[] = {1, 0, 2, 1};
    uint8_t out[12] = {};
    ConvertRowToRgb24(RgbSourceLayout::Rgb8, row, out, 4, table);
    const uint8_t expected[] = {0xA0, 0xB0, 0xC0, 0x10, 0x20, 0x30, 0x00, 0x00, 0x00, 0xA0, 0xB0, 0xC0};
    EXPECT_EQ(0, memcmp(out, expected, sizeof(expected)));
    EXPECT_EQ(8u, RgbSourceBitCount(RgbSourceLayout::Rgb8));
}

// An 8-bit type's colour table, where the platform's renderer reads it: at the header's own size
// from its start, all inside the format block; a header or table past the block gives none, and
// the converter refuses the type.
TEST(Rgb24Converter, ReadsAnEightBitTableWhereTheHeaderSaysItEnds)
{
    const struct
    {
        const char* name;
        DWORD headerSize;
        // Bytes of header and table after the 40-byte header the block holds.
        ULONG extraBytes;
        DWORD clrUsed;
        // The table's offset from the header's start (0: no table) and its entries.
        size_t offset;
        size_t entries;
    } cases[] = {
        {"40-byte header", 40, 1024, 0, 40, 256},
        {"four entries", 40, 16, 4, 40, 4},
        {"V5 header", 124, 84 + 1024, 0, 124, 256},
        {"V5 header, table at 40", 124, 1024, 0, 0, 0},
        {"short table", 40, 16, 0, 0, 0},
        {"header size 0", 0, 1024, 0, 0, 0},
        {"header size 2000", 2000, 1024, 0, 0, 0},
        {"header size all ones", 0xFFFFFFFFu, 1024, 0, 0, 0},
        {"every entry used, no table", 40, 0, 0xFFFFFFFFu, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMediaType mt;
        ASSERT_HRESULT_SUCCEEDED(MakeVideoType(&mt, MEDIASUBTYPE_RGB8, 8, BI_RGB, 8, 8, 400000));
        BYTE* format = mt.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) + c.extraBytes);
        ASSERT_NE(format, nullptr);
        for (ULONG i = 0; i < c.extraBytes; i++)
        {
            format[sizeof(VIDEOINFOHEADER) + i] = static_cast<BYTE>(i);
        }
        BITMAPINFOHEADER& bih = reinterpret_cast<VIDEOINFOHEADER*>(format)->bmiHeader;
        bih.biSize = c.headerSize;
        bih.biClrUsed = c.clrUsed;
        const RgbColourTable table = RgbColourTableOfType(&mt);
        RgbSourceLayout layout;
        EXPECT_EQ(RgbLayoutOfType(&mt, &layout), c.entries != 0);
        EXPECT_EQ(table.colours, c.offset == 0 ? nullptr : reinterpret_cast<const uint8_t*>(&bih) + c.offset);
        EXPECT_EQ(table.entries, c.entries);
    }
}

TEST(RgbRowConversion, StridesRoundToWholeWords)
{
    EXPECT_EQ(DibStride(13, 24), 40u);
    EXPECT_EQ(DibStride(13, 16), 28u);
    EXPECT_EQ(DibStride(13, 32), 52u);
    EXPECT_EQ(DibStride(4, 24), 12u);
    EXPECT_EQ(DibStride(1, 16), 4u);
}

// The test pattern: a 16-bit word or a 32-bit pixel that depends on position and frame.
uint16_t Word(long x, long y, int n)
{
    return static_cast<uint16_t>(x * 2311 + y * 977 + n * 131);
}

void ExpectedBgr(RgbSourceLayout layout, long x, long y, int n, uint8_t bgr[3])
{
    if (layout == RgbSourceLayout::Rgb32)
    {
        bgr[0] = static_cast<uint8_t>(x * 13 + n);
        bgr[1] = static_cast<uint8_t>(y * 17);
        bgr[2] = static_cast<uint8_t>(x ^ y);
        return;
    }
    // Channels widen by repeating their top bits.
    const auto five = [](unsigned v) { return static_cast<uint8_t>(v << 3 | v >> 2); };
    const auto six = [](unsigned v) { return static_cast<uint8_t>(v << 2 | v >> 4); };
    const unsigned w = Word(x, y, n);
    bgr[0] = five(w & 0x1F);
    if (layout == RgbSourceLayout::Rgb565)
    {
        bgr[1] = six((w >> 5) & 0x3F);
        bgr[2] = five((w >> 11) & 0x1F);
    }
    else
    {
        bgr[1] = five((w >> 5) & 0x1F);
        bgr[2] = five((w >> 10) & 0x1F);
    }
}

struct FrameCase
{
    const char* name;
    RgbSourceLayout layout;
    long width;
    long height; // negative: top-down source
};

const FrameCase kFrames[] = {
    {"RGB32 13x5", RgbSourceLayout::Rgb32, 13, 5},         {"RGB565 13x5", RgbSourceLayout::Rgb565, 13, 5},
    {"RGB555 7x3", RgbSourceLayout::Rgb555, 7, 3},         {"RGB565 top-down 9x4", RgbSourceLayout::Rgb565, 9, -4},
    {"RGB32 top-down 1x2", RgbSourceLayout::Rgb32, 1, -2},
};

TestStreamPlan FramePlan(const FrameCase& c, int frames)
{
    static const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
    TestStreamPlan plan;
    const WORD bits = static_cast<WORD>(RgbSourceBitCount(c.layout));
    const GUID& sub = c.layout == RgbSourceLayout::Rgb32    ? MEDIASUBTYPE_RGB32
                      : c.layout == RgbSourceLayout::Rgb565 ? MEDIASUBTYPE_RGB565
                                                            : MEDIASUBTYPE_RGB555;
    MakeVideoType(&plan.type, sub, bits, c.layout == RgbSourceLayout::Rgb565 ? BI_BITFIELDS : BI_RGB, c.width, c.height,
                  400000, c.layout == RgbSourceLayout::Rgb565 ? masks565 : NULL);
    const size_t stride = DibStride(c.width, bits);
    const long rows = labs(c.height);
    plan.samples = frames;
    plan.bufferSize = static_cast<long>(stride * rows);
    plan.fill = [c, stride, rows](int n, BYTE* data, long) {
        memset(data, 0xEE, stride * rows);
        for (long y = 0; y < rows; y++)
        {
            // Picture row y counted from the bottom sits at the other end of a top-down buffer.
            BYTE* row = data + stride * (c.height < 0 ? rows - 1 - y : y);
            for (long x = 0; x < c.width; x++)
            {
                if (c.layout == RgbSourceLayout::Rgb32)
                {
                    uint8_t bgr[3];
                    ExpectedBgr(c.layout, x, y, n, bgr);
                    row[x * 4 + 0] = bgr[0];
                    row[x * 4 + 1] = bgr[1];
                    row[x * 4 + 2] = bgr[2];
                    row[x * 4 + 3] = 0x5A;
                }
                else
                {
                    const uint16_t w = Word(x, y, n);
                    memcpy(row + x * 2, &w, 2);
                }
            }
        }
        return static_cast<long>(stride * rows);
    };
    plan.start = [](int n) { return REFERENCE_TIME(n) * 400000; };
    plan.stop = [](int n) { return REFERENCE_TIME(n + 1) * 400000; };
    return plan;
}

TEST(Rgb24Converter, ConvertsWholeFramesBottomUpWithPaddedRows)
{
    ComApartment com;
    for (const FrameCase& c : kFrames)
    {
        SCOPED_TRACE(c.name);
        CTestGraph graph;
        ComPtr<IBaseFilter> source;
        ComPtr<IBaseFilter> converter;
        ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(FramePlan(c, 3), source.Receive()));
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CRgb24Converter::CreateInstance, converter));
        ComPtr<IBaseFilter> held;
        CTestRecordingSink* sink = CreateHeldRecordingSink(held);
        ASSERT_NE(sink, nullptr);
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(converter.Get(), L"converter"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), L"sink"));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), converter.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(converter.Get(), sink->Filter()));

        const CMediaType out = sink->ConnectedType();
        EXPECT_TRUE(IsEqualGUID(*out.Subtype(), MEDIASUBTYPE_RGB24));
        const BITMAPINFOHEADER& bih = reinterpret_cast<const VIDEOINFOHEADER*>(out.Format())->bmiHeader;
        EXPECT_EQ(bih.biWidth, c.width);
        EXPECT_EQ(bih.biHeight, labs(c.height));
        EXPECT_EQ(bih.biBitCount, 24);
        EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER*>(out.Format())->AvgTimePerFrame, 400000);

        ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, {sink}, 10000));
        const std::vector<TestSample> samples = sink->Samples();
        ASSERT_EQ(samples.size(), 3u);
        const size_t stride = DibStride(c.width, 24);
        for (int n = 0; n < 3; n++)
        {
            const std::vector<BYTE>& d = samples[n].data;
            ASSERT_EQ(d.size(), stride * labs(c.height));
            EXPECT_EQ(samples[n].start, REFERENCE_TIME(n) * 400000);
            int wrong = 0;
            for (long y = 0; y < labs(c.height); y++)
            {
                for (long x = 0; x < c.width; x++)
                {
                    uint8_t bgr[3];
                    ExpectedBgr(c.layout, x, y, n, bgr);
                    wrong += memcmp(&d[stride * y + x * 3], bgr, 3) != 0;
                }
                for (size_t pad = c.width * 3; pad < stride; pad++)
                {
                    wrong += d[stride * y + pad] != 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "frame " << n;
        }
    }
}

TEST(Rgb24Converter, RefusesTypesItCannotConvert)
{
    ComApartment com;
    struct Refused
    {
        const GUID* subtype;
        WORD bits;
        DWORD compression;
        const DWORD* masks;
        long width;
        long height;
    };
    static const DWORD wrongMasks[3] = {0x7C00, 0x03E0, 0x001F};
    const Refused cases[] = {
        {&MEDIASUBTYPE_RGB24, 24, BI_RGB, NULL, 8, 8},
        // 8-bit pictures without their colour table.
        {&MEDIASUBTYPE_RGB8, 8, BI_RGB, NULL, 8, 8},
        {&MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS, wrongMasks, 8, 8},
        {&MEDIASUBTYPE_RGB32, 16, BI_RGB, NULL, 8, 8},
        // Pictures no sample holds: their sizes pass 2 GB or wrap a 32-bit `long`.
        {&MEDIASUBTYPE_RGB32, 32, BI_RGB, NULL, 30000, 30000},
        {&MEDIASUBTYPE_RGB555, 16, BI_RGB, NULL, 32768, 65536},
        {&MEDIASUBTYPE_RGB32, 32, BI_RGB, NULL, 4, LONG_MIN},
        {&MEDIASUBTYPE_RGB32, 32, BI_RGB, NULL, 0, 8},
    };
    ComPtr<IBaseFilter> converter;
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CRgb24Converter::CreateInstance, converter));
    ComPtr<IPin> in;
    ASSERT_HRESULT_SUCCEEDED(FindPin(converter.Get(), PINDIR_INPUT, 0, in));
    for (const Refused& r : cases)
    {
        CMediaType mt;
        MakeVideoType(&mt, *r.subtype, r.bits, r.compression, r.width, r.height, 400000, r.masks);
        EXPECT_NE(in->QueryAccept(&mt), S_OK) << r.width << "x" << r.height << "x" << r.bits;
    }
}

} // namespace
