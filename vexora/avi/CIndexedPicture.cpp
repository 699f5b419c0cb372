/*
 * Turns the frames of an 8-bit stream into 24-bit rows through a buffer of indexes and a colour
 * table that both last from frame to frame. Open sizes the buffer and resets both through Restart;
 * Decode brings the table up to the frame and then writes the indexes, and WriteRgb24 joins the
 * two. To go back to an earlier frame, call Restart and decode from FirstFrameToDecode, since the
 * place in the palette changes is set back only there.
 */
#include "CIndexedPicture.h"

#include <algorithm>
#include <new>

#include "AviStreamChecks.h"
#include "AviStreamData.h"
#include "RiffFields.h"
#include "Rle8Frame.h"

namespace {

const uint32_t kIndexBits = 8;
const uint32_t kRgbBits = 24;
const size_t kColourBytes = 4;

} // namespace

bool CIndexedPicture::Open(const AviStream& stream)
{
    // Stays null until everything has succeeded, so Decode refuses frames after a failed Open.
    m_stream = nullptr;
    if (!IsDecodedIndexedStream(stream))
    {
        return false;
    }
    const int64_t width = static_cast<int32_t>(LeU32(stream.format.data() + 4));
    const int64_t height = static_cast<int32_t>(LeU32(stream.format.data() + 8));
    const uint64_t indexBytes = DibImageBytes(width, height, kIndexBits);
    const uint64_t rgbBytes = DibImageBytes(width, height, kRgbBits);
    m_runLength = IsRle8Stream(stream);
    // A run-length picture's rows run bottom-up only.
    if (indexBytes == 0 || rgbBytes == 0 || (m_runLength && height < 0))
    {
        return false;
    }
    m_topDown = height < 0;
    m_width = static_cast<uint32_t>(width);
    m_height = static_cast<uint32_t>(height < 0 ? -height : height);
    // Both sizes cover whole padded rows, so dividing gives the stride: a width of 5 takes 8 bytes
    // a row as indexes and 16 as 24-bit colours.
    m_indexStride = static_cast<size_t>(indexBytes / m_height);
    m_rgbStride = static_cast<size_t>(rgbBytes / m_height);
    try
    {
        m_indexes.assign(static_cast<size_t>(indexBytes), 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Only the address is kept, so the stream must outlive its use here.
    m_stream = &stream;
    Restart();
    return true;
}

uint64_t CIndexedPicture::MostFrameBytes() const
{
    return m_runLength ? MostRle8FrameBytes(m_width, m_height) : m_indexes.size();
}

void CIndexedPicture::Restart()
{
    std::fill(m_indexes.begin(), m_indexes.end(), 0);
    m_table = m_stream != nullptr ? FormatColourTable(*m_stream) : std::vector<uint8_t>();
    m_nextChange = 0;
}

size_t CIndexedPicture::FirstFrameToDecode(size_t frame) const
{
    if (m_stream == nullptr || !m_runLength)
    {
        return frame;
    }
    const std::vector<AviChunk>& chunks = m_stream->chunks;
    if (!m_stream->keyFlagsKnown)
    {
        return 0;
    }
    // A frame past the last is taken as the last, and an empty list gives 0 rather than a wrapped
    // size() - 1.
    size_t first = std::min(frame, chunks.empty() ? 0 : chunks.size() - 1);
    // An empty chunk marked key holds no picture to start from: with keys at 0 and 4 and chunk 4
    // empty, frame 6 starts from 0.
    while (first > 0 && !(chunks[first].key && chunks[first].size != 0))
    {
        --first;
    }
    return first;
}

bool CIndexedPicture::Decode(CAviByteSource& file, uint64_t frame, const uint8_t* data, size_t size)
{
    if (m_stream == nullptr)
    {
        return false;
    }
    // Done before the data is checked, so a damaged frame still brings the table up to date for
    // later ones.
    ApplyPaletteChangesBefore(file, *m_stream, frame, m_nextChange, m_table);
    if (!m_runLength)
    {
        // Every frame holds the whole picture (IsOfferableStream), its rows as the picture's.
        if (size < m_indexes.size())
        {
            return false;
        }
        std::copy(data, data + m_indexes.size(), m_indexes.begin());
        return true;
    }
    Rle8Picture picture;
    picture.pixels = m_indexes.data();
    picture.width = m_width;
    picture.height = m_height;
    picture.stride = m_indexStride;
    return DecodeRle8Frame(data, size, picture);
}

void CIndexedPicture::WriteRgb24(uint8_t* rgb) const
{
    const size_t entries = m_table.size() / kColourBytes;
    for (uint32_t y = 0; y < m_height; ++y)
    {
        // The 24-bit picture is bottom-up: a top-down picture's last row is its first.
        const uint8_t* index = m_indexes.data() + (m_topDown ? m_height - 1 - y : y) * m_indexStride;
        uint8_t* out = rgb + y * m_rgbStride;
        for (uint32_t x = 0; x < m_width; ++x, out += 3)
        {
            // An index past the table is black.
            const uint8_t* colour = index[x] < entries ? &m_table[index[x] * kColourBytes] : nullptr;
            out[0] = colour != nullptr ? colour[0] : 0;
            out[1] = colour != nullptr ? colour[1] : 0;
            out[2] = colour != nullptr ? colour[2] : 0;
        }
        // Zeroes the row's padding, which the pixel loop does not reach.
        std::fill(out, rgb + (y + 1) * m_rgbStride, 0);
    }
}
