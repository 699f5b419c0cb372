// libpng reports errors through longjmp: the error handler jumps back to the
// setjmp of the wrapper that made the library call. Each setjmp sits in a
// small function that changes nothing between setjmp and the call, and no
// C++ object lives in the frames the jump skips.
#include "ScrPngWriter.h"

#include "ScrAlloc.h"
#include "ScrPngFilter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

struct PNG_BUFFER_CONTEXT
{
    png_structp png;
    png_infop info;
    uint8_t* output;
    uint32_t capacity;
    uint32_t written;
    int32_t dataFlag; // 0 while the signature and IHDR are written
    int32_t failed;   // a library call of this context raised an error
    CScrBlockPool* pool;
    size_t rowBytes;
    int32_t chooseFilters;   // the rows after the first get the filter chosen here
    const uint8_t* previous; // the row written last, null before the first
};

namespace {
void PngErrorExit(png_structp png, png_const_charp)
{
    if (auto* context = static_cast<PNG_BUFFER_CONTEXT*>(png_get_error_ptr(png)))
        context->failed = 1;
    png_longjmp(png, 1);
}

void PngWarningIgnore(png_structp, png_const_charp)
{
}

// The libraries' allocations, installed into the write structure; deflate's
// come through libpng's.
png_voidp PngMalloc(png_structp png, png_alloc_size_t bytes)
{
    return ScrMalloc(static_cast<CScrBlockPool*>(png_get_mem_ptr(png)), bytes);
}

void PngFree(png_structp png, png_voidp block)
{
    ScrFree(static_cast<CScrBlockPool*>(png_get_mem_ptr(png)), block);
}

void PngBufferWrite(png_structp png, png_bytep data, size_t length)
{
    auto* context = static_cast<PNG_BUFFER_CONTEXT*>(png_get_io_ptr(png));
    if (!context)
        png_error(png, "Null Pointer");
    if (!context->dataFlag)
        return;
    if (static_cast<uint64_t>(context->written) + length > context->capacity)
        png_error(png, "Buffer overflow");
    std::memcpy(context->output + context->written, data, length);
    context->written += static_cast<uint32_t>(length);
}

void PngBufferFlush(png_structp)
{
}

bool WriteHeader(PNG_BUFFER_CONTEXT* context, int32_t width, int32_t height, int32_t quality)
{
    if (setjmp(png_jmpbuf(context->png)))
        return false;
    png_set_IHDR(context->png, context->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_write_fn(context->png, context, PngBufferWrite, PngBufferFlush);
    png_set_compression_level(context->png, quality);
    png_write_info(context->png, context->info);
    return true;
}

// The filters the library may pick from for `row`, or 0 to leave it all
// five. The first row is left to the library: it sets up the buffers of the
// filters and the deflate strategy from the filters allowed then. Pictures
// one pixel wide or high are left to it too, as it narrows the filters for
// them itself.
int RowFilters(const PNG_BUFFER_CONTEXT* context, const uint8_t* row)
{
    static constexpr int kFilterBits[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                                          PNG_FILTER_PAETH};
    if (!context->chooseFilters || !context->previous)
        return 0;
    return kFilterBits[static_cast<size_t>(ScrChoosePngFilter(row, context->previous, context->rowBytes))];
}

bool WriteRow(PNG_BUFFER_CONTEXT* context, const uint8_t* row, int filters)
{
    if (setjmp(png_jmpbuf(context->png)))
        return false;
    if (filters != 0)
        png_set_filter(context->png, PNG_FILTER_TYPE_BASE, filters);
    png_write_row(context->png, row);
    return true;
}

bool WriteEnd(PNG_BUFFER_CONTEXT* context)
{
    if (setjmp(png_jmpbuf(context->png)))
        return false;
    png_write_end(context->png, context->info);
    return true;
}

void Release(PNG_BUFFER_CONTEXT* context)
{
    png_destroy_write_struct(&context->png, &context->info);
    ScrFree(context->pool, context);
}
} // namespace

int32_t BeginPngEncode(PNG_BUFFER_CONTEXT** context, int32_t width, int32_t height, int32_t quality, uint8_t* output,
                       uint32_t capacity, CScrBlockPool* pool)
{
    *context = nullptr;
    auto* created = static_cast<PNG_BUFFER_CONTEXT*>(ScrCalloc(pool, 1, sizeof(PNG_BUFFER_CONTEXT)));
    if (!created)
        return -1;
    created->output = output;
    created->capacity = capacity;
    created->pool = pool;
    created->rowBytes = static_cast<size_t>(width) * 3;
    created->chooseFilters = width > 1 && height > 1;
    created->png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, created, PngErrorExit, PngWarningIgnore, pool,
                                             PngMalloc, PngFree);
    if (created->png)
        created->info = png_create_info_struct(created->png);
    if (!created->info)
    {
        Release(created);
        return -1;
    }
    if (!WriteHeader(created, width, height, quality))
    {
        Release(created);
        return -1;
    }
    created->dataFlag = 1;
    *context = created;
    return 1;
}

int32_t WritePngRow(PNG_BUFFER_CONTEXT* context, const uint8_t* row)
{
    if (!context || !row)
        return -13;
    const bool written = WriteRow(context, row, RowFilters(context, row));
    context->previous = row;
    return written ? 1 : 0;
}

int32_t EndPngEncode(PNG_BUFFER_CONTEXT* context, uint32_t* bytes)
{
    if (!context)
        return 0;
    const bool finished = !context->failed && WriteEnd(context);
    if (finished)
        *bytes = context->written;
    Release(context);
    return finished ? 1 : 0;
}
