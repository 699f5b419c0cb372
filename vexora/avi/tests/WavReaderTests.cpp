// The toolkit's WAV reader over files built in memory: the data comes back whole, in pieces of
// about a second of whole blocks; a cut keeps the whole blocks before it; a file without a
// usable format block has nothing readable; coded speech stored frame after frame comes back one
// frame per chunk, up to its last whole frame, unless no frame opens its data; and an AVI file is still read as AVI.
#include <gtest/gtest.h>

#include "AviTestFile.h"
#include "CAviMemorySource.h"
#include "CChunkBuilder.h"
#include "MediaFileReading.h"

namespace {

// 16-bit stereo PCM at 8000 Hz: 4-byte blocks, 32000 bytes per second.
std::vector<uint8_t> WavFile(uint32_t dataBytes, uint16_t blockAlign = 4)
{
    CChunkBuilder out;
    const size_t riff = out.BeginList(MakeFourCC('R', 'I', 'F', 'F'), MakeFourCC('W', 'A', 'V', 'E'));
    const size_t fmt = out.Begin(MakeFourCC('f', 'm', 't', ' '));
    out.U16(1);
    out.U16(2);
    out.U32(8000);
    out.U32(32000);
    out.U16(blockAlign);
    out.U16(16);
    out.End(fmt);
    const size_t data = out.Begin(MakeFourCC('d', 'a', 't', 'a'));
    for (uint32_t i = 0; i < dataBytes; ++i)
    {
        out.U8(static_cast<uint8_t>(i * 7));
    }
    out.End(data);
    out.End(riff);
    return out.Data();
}

AviReadStatus Read(const std::vector<uint8_t>& bytes, std::vector<AviStream>& streams)
{
    CAviMemorySource source(bytes.data(), bytes.size());
    return ReadMediaStreams(source, streams);
}

uint64_t TotalBytes(const AviStream& stream)
{
    uint64_t total = 0;
    for (const AviChunk& chunk : stream.chunks)
    {
        total += chunk.size;
    }
    return total;
}

TEST(WavReaderTest, DataComesBackWholeInPiecesOfASecond)
{
    const std::vector<uint8_t> bytes = WavFile(80000);
    std::vector<AviStream> streams;
    ASSERT_EQ(Read(bytes, streams), AviReadStatus::Ok);
    ASSERT_EQ(streams.size(), 1u);
    const AviStream& stream = streams[0];
    EXPECT_EQ(stream.type, MakeFourCC('a', 'u', 'd', 's'));
    EXPECT_EQ(stream.format.size(), 16u);
    ASSERT_EQ(stream.chunks.size(), 3u);
    EXPECT_EQ(stream.chunks[0].size, 32000u);
    EXPECT_EQ(stream.chunks[2].size, 16000u);
    EXPECT_EQ(TotalBytes(stream), 80000u);
    for (size_t i = 0; i < stream.chunks.size(); ++i)
    {
        EXPECT_EQ(stream.chunks[i].position, 44u + 32000u * i);
        EXPECT_TRUE(stream.chunks[i].key);
    }
}

TEST(WavReaderTest, DamagedFilesKeepWhatIsWholeOrFailCleanly)
{
    std::vector<AviStream> streams;
    std::vector<uint8_t> cut = WavFile(80000);
    cut.resize(44 + 1001);
    ASSERT_EQ(Read(cut, streams), AviReadStatus::Ok);
    EXPECT_EQ(TotalBytes(streams[0]), 1000u);

    EXPECT_EQ(Read(WavFile(80000, 0), streams), AviReadStatus::NothingReadable);
    EXPECT_EQ(Read(WavFile(0), streams), AviReadStatus::NothingReadable);
    std::vector<uint8_t> headerOnly = WavFile(100);
    headerOnly.resize(20);
    EXPECT_EQ(Read(headerOnly, streams), AviReadStatus::NothingReadable);
    std::vector<uint8_t> notWave = WavFile(100);
    notWave[8] = 'X';
    EXPECT_EQ(Read(notWave, streams), AviReadStatus::NotAvi);
    EXPECT_TRUE(streams.empty());
}

// Coded speech: the 124-byte format block (tag 0x514B) and frames of the given lengths back to
// back, each opened by its 10-byte header; `tail` bytes are appended after them.
std::vector<uint8_t> SpeechWavFile(const std::vector<uint16_t>& frameLengths, const std::vector<uint8_t>& tail)
{
    CChunkBuilder out;
    const size_t riff = out.BeginList(MakeFourCC('R', 'I', 'F', 'F'), MakeFourCC('W', 'A', 'V', 'E'));
    const size_t fmt = out.Begin(MakeFourCC('f', 'm', 't', ' '));
    out.U16(0x514B);
    out.U16(1);
    out.U32(8000);
    out.U32(1000);
    out.U16(1);
    out.U16(16);
    out.U16(106);
    for (int i = 0; i < 124 - 18; ++i)
    {
        out.U8(0);
    }
    out.End(fmt);
    const size_t data = out.Begin(MakeFourCC('d', 'a', 't', 'a'));
    uint32_t block = 0;
    for (const uint16_t length : frameLengths)
    {
        const uint8_t header[] = {0xFF,
                                  0xF1,
                                  0,
                                  0,
                                  0,
                                  static_cast<uint8_t>(block++),
                                  static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length),
                                  0x12,
                                  0x34};
        for (uint16_t i = 0; i < length; ++i)
        {
            out.U8(i < sizeof(header) ? header[i] : static_cast<uint8_t>(i * 13));
        }
    }
    for (const uint8_t byte : tail)
    {
        out.U8(byte);
    }
    out.End(data);
    out.End(riff);
    return out.Data();
}

TEST(WavReaderTest, CodedSpeechComesBackOneFramePerChunkUpToItsLastWholeFrame)
{
    const std::vector<uint16_t> lengths = {10, 200, 57, 1300, 11};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> tail;
        size_t cutBytes;
        size_t frames;
    };
    const Case cases[] = {
        {"whole", {}, 0, 5},
        {"last frame cut", {}, 5, 4},
        {"half a header after the frames", {0xFF, 0xF1, 0, 0}, 0, 5},
        {"no sync after the frames", {0xFF, 0x00, 0, 0, 0, 0, 0, 20, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 5},
        {"a length below the header", {0xFF, 0xF1, 0, 0, 0, 9, 0, 9, 0, 0}, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = SpeechWavFile(lengths, c.tail);
        bytes.resize(bytes.size() - c.cutBytes);
        std::vector<AviStream> streams;
        ASSERT_EQ(Read(bytes, streams), AviReadStatus::Ok);
        ASSERT_EQ(streams.size(), 1u);
        EXPECT_EQ(streams[0].format.size(), 124u);
        ASSERT_EQ(streams[0].chunks.size(), c.frames);
        uint64_t position = 12 + 8 + 124 + 8;
        for (size_t i = 0; i < c.frames; ++i)
        {
            EXPECT_EQ(streams[0].chunks[i].position, position) << i;
            EXPECT_EQ(streams[0].chunks[i].size, lengths[i]) << i;
            EXPECT_EQ(bytes[static_cast<size_t>(position)], 0xFF) << i;
            position += lengths[i];
        }
    }
}

TEST(WavReaderTest, CodedSpeechDataWithoutAFrameHeaderIsReadInBlocks)
{
    // No frame opens the data: read like any other sound, about a second per chunk.
    std::vector<uint8_t> bytes = SpeechWavFile({2500}, {});
    bytes[12 + 8 + 124 + 8] = 0x00;
    std::vector<AviStream> streams;
    ASSERT_EQ(Read(bytes, streams), AviReadStatus::Ok);
    ASSERT_EQ(streams[0].chunks.size(), 3u);
    EXPECT_EQ(TotalBytes(streams[0]), 2500u);
}

TEST(WavReaderTest, AviFileIsReadAsAvi)
{
    const AviTestFile file = BuildAviTestFile(AviTestFrames(4), AviTestIndex::OpenDml, 0);
    std::vector<AviStream> streams;
    ASSERT_EQ(Read(file.bytes, streams), AviReadStatus::Ok);
    EXPECT_EQ(streams.size(), 2u);
}

} // namespace
