// The decoder half of the codec object. Every length and offset taken from a
// frame is checked in 64-bit arithmetic before it is used, and rectangles
// must lie inside the picture, so no frame makes the decoder read past its
// input or write outside the picture.
#include "ScrCodec.h"

#include "ScrFrameIo.h"
#include "ScrPngReader.h"

#include <cstring>

int32_t CScrCodec::ScrDecode(const SCR_FRAME* frame, uint8_t* output, uint32_t length, uint32_t flags)
{
    const CScrTracer::Call call(m_tracer, "ScrDecode");
    if (!frame || !output)
        return SCR_E_INVALIDARG;
    if (m_imageSize == 0)
        return SCR_DECODE_KEYFRAMEFAILED;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame);
    const bool keyFrame = (flags & SCR_DECODE_KEYFRAME) != 0;
    if (length < kScrFrameCountBytes)
        return keyFrame ? SCR_DECODE_SHORTKEYFRAME : SCR_DECODE_RECTFAILED;
    const uint32_t count = ScrGetU16(bytes);
    const uint64_t tableEnd = kScrFrameCountBytes + uint64_t{kScrRectEntryBytes} * count;
    if (keyFrame)
    {
        // Only the first rectangle of a key frame is painted.
        if (count == 0 || tableEnd > length)
            return SCR_DECODE_SHORTKEYFRAME;
        const SCR_RECT_ENTRY entry = ScrReadEntry(bytes, 0);
        if (tableEnd + entry.bytes > length)
            return SCR_DECODE_SHORTKEYFRAME;
        if (!DecodeRect(bytes + tableEnd, entry))
            return SCR_DECODE_KEYFRAMEFAILED;
    }
    else
    {
        if (tableEnd > length)
            return SCR_DECODE_RECTFAILED;
        uint64_t offset = tableEnd;
        for (uint32_t i = 0; i < count; ++i)
        {
            const SCR_RECT_ENTRY entry = ScrReadEntry(bytes, i);
            if (offset + entry.bytes > length || !DecodeRect(bytes + offset, entry))
                return SCR_DECODE_RECTFAILED;
            offset += entry.bytes;
        }
    }
    // A first frame without rectangles shows the black picture.
    if (!EnsureFrameBuffer())
        return keyFrame ? SCR_DECODE_KEYFRAMEFAILED : SCR_DECODE_RECTFAILED;
    std::memcpy(output, m_frameBuffer.get(), m_imageSize);
    return SCR_DECODE_OK;
}

bool CScrCodec::DecodeRect(const uint8_t* stream, const SCR_RECT_ENTRY& entry)
{
    m_tracer.Line("DecodeRect");
    if (entry.left >= entry.right || entry.top >= entry.bottom || entry.right > m_width || entry.bottom > m_height)
        return false;
    PNG_READ_CONTEXT* context = nullptr;
    if (BeginPngDecode(&context, entry.right - entry.left, entry.bottom - entry.top, stream, entry.bytes) != 1)
        return false;
    if (!EnsureFrameBuffer())
    {
        EndPngDecode(context);
        return false;
    }
    bool rowsRead = true;
    for (int32_t row = entry.top; row < entry.bottom && rowsRead; ++row)
    {
        uint8_t* pixels = m_frameBuffer.get() + static_cast<size_t>(row) * m_stride + size_t{entry.left} * 3;
        rowsRead = ReadPngRow(context, pixels) == 1;
    }
    return EndPngDecode(context) == 1 && rowsRead;
}
