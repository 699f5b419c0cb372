/*
 * Walks the file's chunks once to note the first usable format and the first data range, then
 * splits that range into the stream's chunks. Cutting waits for the end of the walk, so the format
 * may come after the data. Coded speech is tried frame by frame first; if the data opens with no
 * frame header, the same range is cut into pieces of whole blocks.
 */
#include "CWavReader.h"

#include <algorithm>

#include "CChunkBuilder.h"
#include "RiffFields.h"

namespace {

const uint32_t kAudio = MakeFourCC('a', 'u', 'd', 's');
// A format block beyond this is not a sound format, whatever the file says.
const uint32_t kLargestFormat = 1u << 16;
// WAVEFORMAT: tag, channels, rate, bytes per second, block align.
const uint32_t kWaveFormatBytes = 14;
// The largest piece handed out as one chunk.
const uint64_t kLargestPiece = 1u << 24;
// Coded speech and the header that opens each of its frames.
const uint16_t kSpeechFormatTag = 0x514B;
const uint32_t kSpeechHeaderBytes = 10;
const uint8_t kSpeechSync0 = 0xFF;
const uint8_t kSpeechSync1 = 0xF1;

} // namespace

AviReadStatus CWavReader::Read(CAviByteSource& source)
{
    m_stream = AviStream();
    const uint64_t size = source.Size();
    uint8_t head[12];
    if (size < sizeof(head) || !source.Read(0, head, sizeof(head)) || LeU32(head) != MakeFourCC('R', 'I', 'F', 'F') ||
        LeU32(head + 8) != MakeFourCC('W', 'A', 'V', 'E'))
    {
        return AviReadStatus::NotAvi;
    }
    // The RIFF size leaves out the first 8 bytes; one that reaches beyond the file is cut to the
    // file's length.
    const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(LeU32(head + 4)), size);
    uint64_t dataBegin = 0;
    uint64_t dataEnd = 0;
    uint8_t header[8];
    for (uint64_t at = 12; at + 8 <= end && source.Read(at, header, sizeof(header));)
    {
        const uint32_t id = LeU32(header);
        const uint32_t chunkSize = LeU32(header + 4);
        const uint64_t data = at + 8;
        const uint64_t chunkEnd = std::min<uint64_t>(data + chunkSize, end);
        if (id == MakeFourCC('f', 'm', 't', ' ') && m_stream.format.empty() && chunkSize >= kWaveFormatBytes &&
            chunkSize <= kLargestFormat && data + chunkSize <= end)
        {
            m_stream.format.resize(chunkSize);
            if (!source.Read(data, m_stream.format.data(), chunkSize))
            {
                m_stream.format.clear();
            }
        }
        else if (id == MakeFourCC('d', 'a', 't', 'a') && dataEnd == 0)
        {
            dataBegin = data;
            dataEnd = chunkEnd;
        }
        // An odd chunk is followed by a pad byte its size leaves out: a size of 5 moves 6 bytes
        // past the data's start.
        at = data + chunkSize + (chunkSize & 1u);
    }
    if (m_stream.format.empty())
    {
        return AviReadStatus::NothingReadable;
    }
    const uint8_t* format = m_stream.format.data();
    const uint32_t perSecond = LeU32(format + 8);
    const uint32_t blockAlign = static_cast<uint32_t>(format[12] | (format[13] << 8));
    if (blockAlign == 0)
    {
        return AviReadStatus::NothingReadable;
    }
    m_stream.type = kAudio;
    m_stream.scale = blockAlign;
    m_stream.rate = perSecond;
    m_stream.sampleSize = blockAlign;
    if (LeU16(format) == kSpeechFormatTag && CutSpeechFrames(source, dataBegin, dataEnd))
    {
        return m_stream.chunks.empty() ? AviReadStatus::NothingReadable : AviReadStatus::Ok;
    }
    // A second's worth of blocks, at least one: 176400 bytes a second in blocks of 4 give 44100,
    // and a rate of 0 gives 1.
    const uint64_t blocks =
        std::min<uint64_t>(std::max<uint64_t>(perSecond / blockAlign, 1), kLargestPiece / blockAlign);
    const uint64_t piece = std::max<uint64_t>(blocks, 1) * blockAlign;
    // Drops a block cut at the end: 1003 bytes in blocks of 4 keep 1000. Without a data chunk both
    // ends are 0 and no piece is made.
    const uint64_t whole = dataBegin + (dataEnd - dataBegin) / blockAlign * blockAlign;
    for (uint64_t at = dataBegin; at < whole; at += piece)
    {
        m_stream.chunks.push_back({at, static_cast<uint32_t>(std::min(piece, whole - at)), true});
    }
    return m_stream.chunks.empty() ? AviReadStatus::NothingReadable : AviReadStatus::Ok;
}

bool CWavReader::CutSpeechFrames(CAviByteSource& source, uint64_t begin, uint64_t end)
{
    uint8_t header[kSpeechHeaderBytes];
    for (uint64_t at = begin; at + kSpeechHeaderBytes <= end && source.Read(at, header, sizeof(header));)
    {
        const bool sync = header[0] == kSpeechSync0 && header[1] == kSpeechSync1;
        // Only the first header decides whether the data is framed; a bad one later ends the list
        // and keeps the frames before it.
        if (at == begin && !sync)
        {
            return false;
        }
        const uint32_t length = static_cast<uint32_t>(header[6] << 8 | header[7]);
        // The length counts the header too, so one below 10 is no frame, and 0 would keep the loop
        // in place.
        if (!sync || length < kSpeechHeaderBytes || at + length > end)
        {
            break;
        }
        m_stream.chunks.push_back({at, length, true});
        at += length;
    }
    return true;
}
