// The encoder half of the codec object.
#include "ScrCodec.h"

#include "ScrFrameIo.h"
#include "ScrPngWriter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr uint8_t kChanged = 255;
// Count and one entry: the table of a key frame.
constexpr uint32_t kKeyFrameTableBytes = kScrFrameCountBytes + kScrRectEntryBytes;
// Frame coordinates and the count are 16-bit.
constexpr size_t kMaxRects = 0xFFFF;

// Eight pixels fill three 64-bit words.
constexpr int32_t kBlockPixels = 8;
constexpr size_t kBlockBytes = 24;

uint64_t LoadWord(const uint8_t* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

// Whether eight pixels agree, compared a machine word at a time.
bool SameBlock(const uint8_t* now, const uint8_t* before)
{
    return ((LoadWord(now) ^ LoadWord(before)) | (LoadWord(now + 8) ^ LoadWord(before + 8)) |
            (LoadWord(now + 16) ^ LoadWord(before + 16))) == 0;
}

uint8_t PixelMask(const uint8_t* now, const uint8_t* before)
{
    return (now[0] == before[0] && now[1] == before[1] && now[2] == before[2]) ? 0 : kChanged;
}

// The mask bytes of one row: unchanged stretches of eight pixels are found
// by the word compare, the pixels of the others one by one.
void MarkChangedPixels(const uint8_t* now, const uint8_t* before, uint8_t* maskRow, int32_t width)
{
    int32_t column = 0;
    for (; column + kBlockPixels <= width; column += kBlockPixels, now += kBlockBytes, before += kBlockBytes)
    {
        if (SameBlock(now, before))
        {
            std::memset(maskRow + column, 0, kBlockPixels);
            continue;
        }
        for (int32_t pixel = 0; pixel < kBlockPixels; ++pixel)
            maskRow[column + pixel] = PixelMask(now + pixel * 3, before + pixel * 3);
    }
    for (; column < width; ++column, now += 3, before += 3)
        maskRow[column] = PixelMask(now, before);
}

int64_t RectArea(const ScrRect& rect)
{
    return int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

void PutEntryRect(uint8_t* entry, const ScrRect& rect)
{
    ScrPutU16(entry, static_cast<uint32_t>(rect.left));
    ScrPutU16(entry + 2, static_cast<uint32_t>(rect.top));
    ScrPutU16(entry + 4, static_cast<uint32_t>(rect.right));
    ScrPutU16(entry + 6, static_cast<uint32_t>(rect.bottom));
}
} // namespace

int32_t CScrCodec::ScrEncode(const uint8_t* picture, uint8_t* output, uint32_t* outputLength, int* keyFrame)
{
    const CScrTracer::Call call(m_tracer, "ScrEncode");
    if (!picture || !output || !outputLength || !keyFrame)
        return SCR_E_INVALIDARG;
    if (!m_frameBuffer || m_imageSize == 0)
        return SCR_E_NOTINITIALISED;
    try
    {
        if (m_framesSinceKeyFrame == m_keyFrameSpacing)
            return EncodeKeyFrame(picture, output, outputLength, keyFrame);
        return EncodeDeltaFrame(picture, output, outputLength, keyFrame);
    }
    catch (...)
    {
        // Only allocations of the working lists can throw; the frame is not
        // coded and nothing of it is kept.
        return SCR_FAILED;
    }
}

int32_t CScrCodec::EncodeKeyFrame(const uint8_t* picture, uint8_t* output, uint32_t* outputLength, int* keyFrame)
{
    const int32_t copied = ScrSetKeyFrameBuffer(picture, nullptr);
    if (copied != SCR_OK)
        return copied;
    // A picture smaller than the table cannot hold any key frame.
    if (m_imageSize <= kKeyFrameTableBytes)
        return SCR_FAILED;
    const ScrRect whole{0, 0, m_width, m_height};
    ScrPutU16(output, 1);
    uint8_t* entry = ScrEntryAt(output, 0);
    PutEntryRect(entry, whole);
    uint32_t bytes = 0;
    if (!CompressRect(m_frameBuffer.get(), output + kKeyFrameTableBytes, m_imageSize - kKeyFrameTableBytes, whole,
                      &bytes))
        return SCR_FAILED;
    ScrPutU32(entry + 8, bytes);
    *outputLength = bytes + kKeyFrameTableBytes;
    *keyFrame = 1;
    m_framesSinceKeyFrame = m_keyFrameSpacing > 0 ? 0 : 1;
    return SCR_OK;
}

int32_t CScrCodec::EncodeDeltaFrame(const uint8_t* picture, uint8_t* output, uint32_t* outputLength, int* keyFrame)
{
    // The difference mask is built in the output buffer: width x height
    // bytes never exceed the image size.
    FindBufferDifferences(picture, output);
    FindDifferentRectangles(output);
    if (m_rects.size() > kMaxRects)
        return EncodeKeyFrame(picture, output, outputLength, keyFrame);
    if (!CompressBuffer(picture, output, outputLength))
        return SCR_FAILED;
    const int32_t copied = ScrSetKeyFrameBuffer(picture, m_changedRows.data());
    if (copied != SCR_OK)
        return copied;
    *keyFrame = 0;
    ++m_framesSinceKeyFrame;
    return SCR_OK;
}

int32_t CScrCodec::ScrSetKeyFrameBuffer(const uint8_t* picture, const uint8_t* rowsToCopy)
{
    m_tracer.Line("ScrSetKeyFrameBuffer");
    if (m_imageSize == 0 || !m_frameBuffer)
        return SCR_E_NOTINITIALISED;
    if (!rowsToCopy)
    {
        std::memcpy(m_frameBuffer.get(), picture, m_imageSize);
        return SCR_OK;
    }
    // Rows without a changed pixel already hold the picture's pixels.
    for (int32_t row = 0; row < m_height; ++row)
    {
        if (rowsToCopy[row])
        {
            const size_t offset = static_cast<size_t>(row) * m_stride;
            std::memcpy(m_frameBuffer.get() + offset, picture + offset, static_cast<size_t>(m_stride));
        }
    }
    return SCR_OK;
}

void CScrCodec::FindBufferDifferences(const uint8_t* picture, uint8_t* mask)
{
    m_tracer.Line("FindBufferDifferences");
    m_changedRows.resize(static_cast<size_t>(m_height));
    const size_t pixelBytes = static_cast<size_t>(m_width) * 3;
    for (int32_t row = 0; row < m_height; ++row)
    {
        const uint8_t* now = picture + static_cast<size_t>(row) * m_stride;
        const uint8_t* before = m_frameBuffer.get() + static_cast<size_t>(row) * m_stride;
        const bool changed = std::memcmp(now, before, pixelBytes) != 0;
        m_changedRows[row] = changed ? 1 : 0;
        if (!changed)
            continue;
        MarkChangedPixels(now, before, mask + static_cast<size_t>(row) * m_width, m_width);
    }
}

void CScrCodec::FindDifferentRectangles(uint8_t* mask)
{
    m_tracer.Line("FindDifferentRectangles");
    const ScrMask difference{mask, m_width, m_height, m_changedRows.data()};
    m_search.FindBitmapRects(difference, m_rects);
    if (m_rects.size() >= 2)
        m_search.JoinRects(m_rects);
}

bool CScrCodec::CompressBuffer(const uint8_t* picture, uint8_t* output, uint32_t* outputLength)
{
    m_tracer.Line("CompressBuffer");
    const uint32_t count = static_cast<uint32_t>(m_rects.size());
    uint64_t offset = kScrFrameCountBytes + uint64_t{kScrRectEntryBytes} * count;
    if (offset > m_imageSize)
        return false;
    if (count >= 2 && ChangedPixels() >= m_workerThreshold && PrepareWorkers())
        return CompressBufferInParallel(picture, output, static_cast<uint32_t>(offset), outputLength);
    ScrPutU16(output, count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* entry = ScrEntryAt(output, i);
        PutEntryRect(entry, m_rects[i]);
        uint32_t bytes = 0;
        if (!CompressRect(picture, output + offset, m_imageSize - offset, m_rects[i], &bytes))
            return false;
        ScrPutU32(entry + 8, bytes);
        offset += bytes;
    }
    *outputLength = static_cast<uint32_t>(offset);
    return true;
}

int64_t CScrCodec::ChangedPixels() const
{
    int64_t pixels = 0;
    for (const ScrRect& rect : m_rects)
        pixels += RectArea(rect);
    return pixels;
}

// Whether the workers' output buffers are ready.
bool CScrCodec::PrepareWorkers()
{
    if (m_workerCount < 2)
        return false;
    m_workerOutput.resize(static_cast<size_t>(m_workerCount));
    m_workerUsed.resize(static_cast<size_t>(m_workerCount));
    for (std::unique_ptr<uint8_t[]>& buffer : m_workerOutput)
    {
        if (!buffer)
            buffer.reset(new (std::nothrow) uint8_t[m_imageSize]);
        if (!buffer)
            return false;
    }
    return true;
}

// The rectangles compressed by the workers, each stream into the buffer of
// the worker that wrote it, then laid out in order exactly where the
// one-thread path writes them. The streams do not depend on where they are
// written, and the one-thread path fails exactly when their sum exceeds the
// room after the table; a worker's own streams are a part of that sum, so
// its buffer's room after them is never less than it needs.
bool CScrCodec::CompressBufferInParallel(const uint8_t* picture, uint8_t* output, uint32_t tableBytes,
                                         uint32_t* outputLength)
{
    const auto count = static_cast<uint32_t>(m_rects.size());
    m_streams.resize(count);
    std::fill(m_workerUsed.begin(), m_workerUsed.end(), 0u);
    // The largest rectangles are handed out first, so no large one starts
    // last while the other workers stand idle; the layout keeps list order.
    m_largestFirst.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_largestFirst[i] = i;
    std::stable_sort(m_largestFirst.begin(), m_largestFirst.end(),
                     [this](uint32_t a, uint32_t b) { return RectArea(m_rects[a]) > RectArea(m_rects[b]); });
    const uint32_t room = m_imageSize - tableBytes;
    const CScrRectWorkers::Task task = [this, picture, room](int32_t worker, uint32_t next) {
        const uint32_t index = m_largestFirst[next];
        uint32_t& used = m_workerUsed[static_cast<size_t>(worker)];
        WorkerStream& stream = m_streams[index];
        stream.worker = worker;
        stream.offset = used;
        if (!CompressRect(picture, m_workerOutput[static_cast<size_t>(worker)].get() + used, room - used,
                          m_rects[index], &stream.bytes))
            return false;
        used += stream.bytes;
        return true;
    };
    if (!m_workers.Run(m_workerCount, count, task))
        return false;
    uint64_t total = 0;
    for (const WorkerStream& stream : m_streams)
        total += stream.bytes;
    if (total > room)
        return false;
    ScrPutU16(output, count);
    uint32_t offset = tableBytes;
    for (uint32_t i = 0; i < count; ++i)
    {
        const WorkerStream& stream = m_streams[i];
        uint8_t* entry = ScrEntryAt(output, i);
        PutEntryRect(entry, m_rects[i]);
        ScrPutU32(entry + 8, stream.bytes);
        std::memcpy(output + offset, m_workerOutput[static_cast<size_t>(stream.worker)].get() + stream.offset,
                    stream.bytes);
        offset += stream.bytes;
    }
    *outputLength = offset;
    return true;
}

bool CScrCodec::CompressRect(const uint8_t* picture, uint8_t* output, uint64_t capacity, const ScrRect& rect,
                             uint32_t* bytes)
{
    m_tracer.Line("CompressRect");
    PNG_BUFFER_CONTEXT* context = nullptr;
    if (BeginPngEncode(&context, rect.right - rect.left, rect.bottom - rect.top, m_qFactor, output,
                       static_cast<uint32_t>(capacity), &m_pool) != 1)
        return false;
    bool rowsWritten = true;
    for (int32_t row = rect.top; row < rect.bottom && rowsWritten; ++row)
    {
        const uint8_t* pixels = picture + static_cast<size_t>(row) * m_stride + static_cast<size_t>(rect.left) * 3;
        rowsWritten = WritePngRow(context, pixels) == 1;
    }
    return EndPngEncode(context, bytes) == 1 && rowsWritten;
}
