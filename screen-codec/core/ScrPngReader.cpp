// Error handling as in the writer: the error handler longjmps back to the
// small wrapper that made the library call.
#include "ScrPngReader.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {
constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Signature, then the IHDR chunk: length, type, 13 bytes of data, CRC.
constexpr uint32_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;
} // namespace

// BeginPngDecode allocates this zeroed, so png and info stay null until they are created and
// Release can run at any stage. The stream bytes are borrowed and have to outlive the context's
// reads, since PngBufferRead copies from them whenever libpng asks for more.
struct PNG_READ_CONTEXT
{
    png_structp png;
    png_infop info;
    const uint8_t* stream;
    uint32_t length;
    uint64_t position; // over the built header and then the stream
    uint8_t header[kHeaderBytes];
};

namespace {
// PNG stores its integers most significant byte first: 800 becomes 0, 0, 3, 32.
void PutBigEndian(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

void BuildHeader(uint8_t* header, uint32_t width, uint32_t height)
{
    std::memcpy(header, kSignature, sizeof(kSignature));
    uint8_t* chunk = header + sizeof(kSignature);
    PutBigEndian(chunk, 13);
    std::memcpy(chunk + 4, "IHDR", 4);
    PutBigEndian(chunk + 8, width);
    PutBigEndian(chunk + 12, height);
    chunk[16] = 8; // bit depth
    chunk[17] = 2; // truecolour
    chunk[18] = 0; // deflate
    chunk[19] = 0; // adaptive filtering
    chunk[20] = 0; // not interlaced
    // The CRC covers the chunk's type and data but not its length field, hence 17 bytes from
    // offset 4; it lands at offset 4 + 4 + 13 = 21.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk + 4, 4 + 13);
    PutBigEndian(chunk + 21, static_cast<uint32_t>(crc));
}

void PngErrorExit(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarningIgnore(png_structp, png_const_charp)
{
}

// Serves the built header and the stored stream as one continuous source. A read may straddle the
// two: at position 30 a request for 10 bytes takes 3 from the header, then offset 30 + 3 - 33 = 0
// gives the other 7 from the stream. A request past the end fails whole instead of returning fewer
// bytes.
void PngBufferRead(png_structp png, png_bytep data, size_t length)
{
    auto* context = static_cast<PNG_READ_CONTEXT*>(png_get_io_ptr(png));
    if (!context)
        png_error(png, "Null pointer");
    const uint64_t total = uint64_t{kHeaderBytes} + context->length;
    if (context->position + length > total)
        png_error(png, "Read Error");
    size_t done = 0;
    if (context->position < kHeaderBytes)
    {
        done = static_cast<size_t>(kHeaderBytes - context->position);
        if (done > length)
            done = length;
        std::memcpy(data, context->header + context->position, done);
    }
    if (done < length)
    {
        const uint64_t offset = context->position + done - kHeaderBytes;
        std::memcpy(data + done, context->stream + offset, length - done);
    }
    context->position += length;
}

bool ReadHeader(PNG_READ_CONTEXT* context)
{
    // The jump target is set anew in each wrapper, because it is valid only while the function
    // that called setjmp is still running.
    if (setjmp(png_jmpbuf(context->png)))
        return false;
    png_set_read_fn(context->png, context, PngBufferRead);
    png_read_info(context->png, context->info);
    return true;
}

bool ReadRow(PNG_READ_CONTEXT* context, uint8_t* row)
{
    if (setjmp(png_jmpbuf(context->png)))
        return false;
    png_read_row(context->png, row, nullptr);
    return true;
}

void Release(PNG_READ_CONTEXT* context)
{
    png_destroy_read_struct(&context->png, &context->info, nullptr);
    std::free(context);
}
} // namespace

int32_t BeginPngDecode(PNG_READ_CONTEXT** context, int32_t width, int32_t height, const uint8_t* stream,
                       uint32_t length)
{
    *context = nullptr;
    auto* created = static_cast<PNG_READ_CONTEXT*>(std::calloc(1, sizeof(PNG_READ_CONTEXT)));
    if (!created)
        return -1;
    created->stream = stream;
    created->length = length;
    BuildHeader(created->header, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    created->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarningIgnore);
    if (created->png)
        created->info = png_create_info_struct(created->png);
    // This one test covers both failures, as info is still null when png could not be created.
    if (!created->info)
    {
        Release(created);
        return -1;
    }
    if (!ReadHeader(created))
    {
        Release(created);
        return 0;
    }
    *context = created;
    return 1;
}

int32_t ReadPngRow(PNG_READ_CONTEXT* context, uint8_t* row)
{
    if (!context || !row)
        return -13;
    // After a failed row the context still belongs to the caller, who releases it with
    // EndPngDecode.
    return ReadRow(context, row) ? 1 : 0;
}

int32_t EndPngDecode(PNG_READ_CONTEXT* context)
{
    if (!context)
        return 0;
    Release(context);
    return 1;
}
