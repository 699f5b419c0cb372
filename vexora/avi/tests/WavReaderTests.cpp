// The toolkit's WAV reader over files built in memory: the data comes back whole, in pieces of
// about a second of whole blocks; a cut keeps the whole blocks before it; a file without a
// usable format block has nothing readable; and an AVI file is still read as AVI.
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

TEST(WavReaderTest, AviFileIsReadAsAvi)
{
    const AviTestFile file = BuildAviTestFile(AviTestFrames(4), AviTestIndex::OpenDml, 0);
    std::vector<AviStream> streams;
    ASSERT_EQ(Read(file.bytes, streams), AviReadStatus::Ok);
    EXPECT_EQ(streams.size(), 2u);
}

} // namespace
