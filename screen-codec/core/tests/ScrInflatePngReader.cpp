/*
 * Turns a complete PNG byte vector into packed three-byte pixels, and builds the 33-byte start
 * that a stream without signature and IHDR needs to become such a vector. The decoder gathers the
 * data of the IDAT chunks into one buffer and inflates it into a scratch buffer sized from IHDR,
 * where a filter byte precedes each row. Unfilter then rebuilds the rows from top to bottom. The
 * size outputs are written as soon as IHDR is read, so they can change even when the result is
 * false.
 */
#include "ScrInflatePngReader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const uint8_t* at)
{
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Works in int because a + b - c can leave the byte range. With a=50, b=60, c=52 the estimate is
// 58, the distances are 8, 2 and 6, and b is returned. Ties go to a, then b.
uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

bool Unfilter(const std::vector<uint8_t>& raw, uint32_t width, uint32_t height, std::vector<uint8_t>* pixels)
{
    const size_t rowBytes = size_t{width} * 3;
    pixels->assign(rowBytes * height, 0);
    const std::vector<uint8_t> zeroRow(rowBytes, 0);
    for (uint32_t row = 0; row < height; ++row)
    {
        const uint8_t filter = raw[row * (rowBytes + 1)];
        const uint8_t* in = &raw[row * (rowBytes + 1) + 1];
        uint8_t* out = pixels->data() + row * rowBytes;
        // Predictions read rows already rebuilt in the output, so rows must go in order; the first
        // row sees zeros above it.
        const uint8_t* up = row ? out - rowBytes : zeroRow.data();
        for (size_t i = 0; i < rowBytes; ++i)
        {
            const uint8_t left = i >= 3 ? out[i - 3] : 0;
            const uint8_t upLeft = i >= 3 ? up[i - 3] : 0;
            uint8_t predictor = 0;
            switch (filter)
            {
            case 0:
                predictor = 0;
                break;
            case 1:
                predictor = left;
                break;
            case 2:
                predictor = up[i];
                break;
            case 3:
                predictor = static_cast<uint8_t>((left + up[i]) / 2);
                break;
            case 4:
                predictor = Paeth(left, up[i], upLeft);
                break;
            default:
                return false;
            }
            // The sum wraps modulo 256: 250 plus a predictor of 10 gives 4.
            out[i] = static_cast<uint8_t>(in[i] + predictor);
        }
    }
    return true;
}
} // namespace

std::vector<uint8_t> PngSignatureAndHeader(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    AppendBigEndian(out, 13);
    const size_t typeAt = out.size();
    for (char c : std::string("IHDR"))
        out.push_back(static_cast<uint8_t>(c));
    AppendBigEndian(out, width);
    AppendBigEndian(out, height);
    const uint8_t rest[5] = {8, 2, 0, 0, 0};
    out.insert(out.end(), rest, rest + 5);
    // The CRC covers the four type bytes and 13 data bytes, 17 in all, but not the length field.
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0, &out[typeAt], 17)));
    return out;
}

bool InflatePngDecode(const std::vector<uint8_t>& png, uint32_t* width, uint32_t* height, std::vector<uint8_t>* pixels)
{
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0)
        return false;
    std::vector<uint8_t> idat;
    bool headerSeen = false;
    size_t at = 8;
    while (at < png.size())
    {
        if (png.size() - at < 12)
            return false;
        const uint32_t length = BigEndian(&png[at]);
        // Subtracting from the bytes left, after the check for 12, avoids a sum that could
        // overflow with a huge length.
        if (png.size() - at - 12 < length)
            return false;
        const uint8_t* type = &png[at + 4];
        const uint8_t* data = type + 4;
        if (BigEndian(data + length) != static_cast<uint32_t>(crc32(0, type, length + 4)))
            return false;
        if (std::memcmp(type, "IHDR", 4) == 0)
        {
            // The length test comes first, so data[8] to data[12] are read only when they belong
            // to the chunk.
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[10] || data[11] || data[12])
                return false;
            *width = BigEndian(data);
            *height = BigEndian(data + 4);
            headerSeen = true;
        }
        else if (std::memcmp(type, "IDAT", 4) == 0)
            idat.insert(idat.end(), data, data + length);
        else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at += 12 + size_t{length};
    }
    if (!headerSeen || idat.empty())
        return false;
    std::vector<uint8_t> raw(size_t{*height} * (size_t{*width} * 3 + 1));
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = idat.data();
    stream.avail_in = static_cast<uInt>(idat.size());
    stream.next_out = raw.data();
    stream.avail_out = static_cast<uInt>(raw.size());
    const int status = inflate(&stream, Z_FINISH);
    // Too much image data keeps inflate from reaching the stream end, and too little leaves room
    // in raw; both tests together demand the exact size.
    const bool complete = status == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return complete && Unfilter(raw, *width, *height, pixels);
}
