// The rectangle writer picks each row's filter itself and lets the PNG
// library only apply it; its image data must stay byte for byte what the
// library writes when it chooses every filter on its own. Pictures of many
// kinds and sizes (around the sixteen-byte blocks of the cost sums, and the
// one-pixel sizes the library narrows the filters for) at qualities 1, 2
// and 9, and every one of the five filters must be chosen somewhere.
#include "ScrBlockPool.h"
#include "ScrPngWriter.h"
#include "ScrTestPicture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
// The PNG signature and the IHDR chunk, which the rectangle writer leaves out.
constexpr size_t kHeaderBytes = 8 + 25;

void AppendToVector(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp)
{
}

bool WriteWithLibraryFilters(png_structp png, png_infop info, const ScrTestPicture& picture, int quality,
                             std::vector<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendToVector, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, quality);
    png_write_info(png, info);
    for (int32_t row = 0; row < picture.height; ++row)
        png_write_row(png, picture.Row(row));
    png_write_end(png, info);
    return true;
}

// The whole PNG file as the library writes it with its own filter choice.
std::vector<uint8_t> LibraryPng(const ScrTestPicture& picture, int quality)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> out;
    const bool written = info && WriteWithLibraryFilters(png, info, picture, quality, &out);
    png_destroy_write_struct(&png, &info);
    return written ? out : std::vector<uint8_t>{};
}

std::vector<uint8_t> WriterStream(const ScrTestPicture& picture, int quality)
{
    CScrBlockPool pool;
    std::vector<uint8_t> out(picture.bytes.size() * 2 + 1024);
    PNG_BUFFER_CONTEXT* context = nullptr;
    if (BeginPngEncode(&context, picture.width, picture.height, quality, out.data(), static_cast<uint32_t>(out.size()),
                       &pool) != 1)
        return {};
    bool rowsWritten = true;
    for (int32_t row = 0; row < picture.height; ++row)
        rowsWritten = WritePngRow(context, picture.Row(row)) == 1 && rowsWritten;
    uint32_t bytes = 0;
    if (EndPngEncode(context, &bytes) != 1 || !rowsWritten)
        return {};
    out.resize(bytes);
    return out;
}

// The filter byte of every row, read from the inflated IDAT data.
std::vector<uint8_t> RowFilters(const std::vector<uint8_t>& stream, const ScrTestPicture& picture)
{
    std::vector<uint8_t> deflated;
    for (size_t at = 0; at + 12 <= stream.size();)
    {
        const uint32_t length = (uint32_t{stream[at]} << 24) | (uint32_t{stream[at + 1]} << 16) |
                                (uint32_t{stream[at + 2]} << 8) | stream[at + 3];
        if (std::memcmp(&stream[at + 4], "IDAT", 4) == 0)
            deflated.insert(deflated.end(), stream.begin() + at + 8, stream.begin() + at + 8 + length);
        at += 12 + length;
    }
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3 + 1;
    std::vector<uint8_t> raw(rowBytes * picture.height);
    uLongf rawBytes = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawBytes, deflated.data(), static_cast<uLong>(deflated.size())) != Z_OK ||
        rawBytes != raw.size())
        return {};
    std::vector<uint8_t> filters;
    for (size_t row = 0; row < static_cast<size_t>(picture.height); ++row)
        filters.push_back(raw[row * rowBytes]);
    return filters;
}

using Painter = void (*)(std::mt19937&, ScrTestPicture&);

// Strokes of dark ink on white, as glyphs give them.
void PaintText(std::mt19937& random, ScrTestPicture& picture)
{
    std::memset(picture.bytes.data(), 0xFF, picture.bytes.size());
    for (int stroke = 0; stroke < picture.width * picture.height / 12; ++stroke)
    {
        const auto column = static_cast<int32_t>(random() % picture.width);
        const auto row = static_cast<int32_t>(random() % picture.height);
        picture.SetPixel(column, row, 0x20, 0x20, static_cast<uint8_t>(0x20 + random() % 8));
    }
}

// Noise that wanders a little from pixel to pixel and row to row.
void PaintSmooth(std::mt19937& random, ScrTestPicture& picture)
{
    for (int32_t row = 0; row < picture.height; ++row)
    {
        for (int32_t byte = 0; byte < picture.width * 3; ++byte)
        {
            const int left = byte >= 3 ? picture.Row(row)[byte - 3] : 128;
            const int above = row > 0 ? picture.Row(row - 1)[byte] : 128;
            picture.Row(row)[byte] = static_cast<uint8_t>((left + above) / 2 + static_cast<int>(random() % 7) - 3);
        }
    }
}

// Bytes close to 0 or 255, which no filter brings nearer to zero.
void PaintNearZero(std::mt19937& random, ScrTestPicture& picture)
{
    static const uint8_t kValues[] = {0, 1, 2, 255, 254};
    for (uint8_t& byte : picture.bytes)
        byte = kValues[random() % 5];
}

// One random row repeated with small changes, diagonal ramps and flat bands.
void PaintMixed(std::mt19937& random, ScrTestPicture& picture)
{
    for (int32_t row = 0; row < picture.height; ++row)
    {
        uint8_t* pixels = picture.Row(row);
        const int kind = static_cast<int>(random() % 4);
        for (int32_t byte = 0; byte < picture.width * 3; ++byte)
        {
            if (kind == 0 && row > 0)
                pixels[byte] = static_cast<uint8_t>(picture.Row(row - 1)[byte] + (random() % 16 == 0));
            else if (kind == 1)
                pixels[byte] = static_cast<uint8_t>(byte * 5 + row * 3);
            else if (kind == 2)
                pixels[byte] = static_cast<uint8_t>(0x40 + row);
            else
                pixels[byte] = static_cast<uint8_t>(random());
        }
    }
}

struct WriterCase
{
    const char* name;
    Painter paint;
};

class FilterChoice : public ::testing::TestWithParam<WriterCase>
{
};

TEST_P(FilterChoice, StreamsMatchTheLibrarysOwnChoice)
{
    const struct
    {
        int32_t width, height;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {5, 3}, {6, 40}, {7, 17}, {12, 5}, {33, 8}, {150, 30}};
    std::mt19937 random(7);
    std::set<uint8_t> chosen;
    for (const auto& size : sizes)
    {
        for (int quality : {1, 2, 9})
        {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " quality " +
                         std::to_string(quality));
            ScrTestPicture picture(size.width, size.height);
            GetParam().paint(random, picture);
            const std::vector<uint8_t> library = LibraryPng(picture, quality);
            ASSERT_GT(library.size(), kHeaderBytes);
            const std::vector<uint8_t> stream = WriterStream(picture, quality);
            ASSERT_EQ(stream, std::vector<uint8_t>(library.begin() + kHeaderBytes, library.end()));
            const std::vector<uint8_t> filters = RowFilters(stream, picture);
            ASSERT_EQ(filters.size(), static_cast<size_t>(size.height));
            chosen.insert(filters.begin() + 1, filters.end());
        }
    }
    // Rows after the first are the ones whose filter the writer chooses.
    EXPECT_GE(chosen.size(), GetParam().paint == PaintMixed ? 5u : 2u) << "the pictures must call for several filters";
}

INSTANTIATE_TEST_SUITE_P(Pictures, FilterChoice,
                         ::testing::Values(WriterCase{"Text", PaintText}, WriterCase{"Smooth", PaintSmooth},
                                           WriterCase{"NearZero", PaintNearZero}, WriterCase{"Mixed", PaintMixed}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return info.param.name; });
} // namespace
