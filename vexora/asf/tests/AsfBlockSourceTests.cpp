// Media objects read a block at a time: every object of a file several blocks long comes out
// byte for byte as its payloads lie in the file, with one file read per block, objects that
// cross a block's edge included; a file that cannot give a whole block still gives what it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AsfTestFile.h"
#include "CAsfBlockSource.h"
#include "CAsfReader.h"
#include "CAviMemorySource.h"

namespace {

// A file in memory that counts its reads and fails any that reaches past `readable` bytes (a
// file cut after its length was taken).
class CountingSource : public CAviByteSource
{
public:
    CountingSource(const std::vector<uint8_t>& bytes, uint64_t readable) : m_bytes(bytes), m_readable(readable) {}

    uint64_t Size() const override { return m_bytes.size(); }
    bool Read(uint64_t position, void* buffer, size_t size) override
    {
        ++reads;
        if (position > m_readable || size > m_readable - position)
        {
            return false;
        }
        std::memcpy(buffer, m_bytes.data() + position, size);
        return true;
    }

    size_t reads = 0;

private:
    const std::vector<uint8_t>& m_bytes;
    uint64_t m_readable;
};

std::vector<uint8_t> ReadSample(CAviByteSource& source, const AsfSample& sample)
{
    std::vector<uint8_t> bytes(sample.size);
    uint32_t offset = 0;
    for (const AsfFragment& fragment : sample.fragments)
    {
        EXPECT_TRUE(source.Read(fragment.position, bytes.data() + offset, fragment.size));
        offset += fragment.size;
    }
    return bytes;
}

TEST(AsfBlockSource, ObjectsOfAFileOfSeveralBlocksComeOutWholeWithOneReadPerBlock)
{
    const std::vector<AsfTestObject> objects = AsfTestObjects(6000, true);
    const AsfTestFile file = BuildAsfTestFile(objects, 1000, true, true, AsfTestEnd::Finished);
    const uint64_t blocks = (file.bytes.size() + CAsfBlockSource::kBlockBytes - 1) / CAsfBlockSource::kBlockBytes;
    ASSERT_GE(blocks, 4u);
    CAviMemorySource whole(file.bytes.data(), file.bytes.size());
    CAsfReader reader;
    ASSERT_EQ(reader.Read(whole), AsfReadStatus::Ok);
    ASSERT_EQ(reader.Streams().size(), 2u);
    // Each stream read through its own blocks, as each pin of the source reads.
    size_t crossing = 0;
    for (const AsfStream& stream : reader.Streams())
    {
        CountingSource source(file.bytes, file.bytes.size());
        CAsfBlockSource inBlocks(source);
        for (const AsfSample& sample : stream.samples)
        {
            ASSERT_EQ(ReadSample(inBlocks, sample), AsfSampleBytes(file.bytes, sample));
            const AsfFragment& first = sample.fragments.front();
            const AsfFragment& last = sample.fragments.back();
            crossing += first.position / CAsfBlockSource::kBlockBytes !=
                                (last.position + last.size - 1) / CAsfBlockSource::kBlockBytes
                            ? 1
                            : 0;
        }
        // The data object starts in the first block and ends in the last.
        EXPECT_LE(source.reads, blocks) << "stream " << static_cast<int>(stream.number);
    }
    EXPECT_GT(crossing, 0u);
}

TEST(AsfBlockSource, AFileThatCannotGiveAWholeBlockGivesWhatItHolds)
{
    const std::vector<AsfTestObject> objects = AsfTestObjects(2000, true);
    const AsfTestFile file = BuildAsfTestFile(objects, 1000, true, true, AsfTestEnd::Finished);
    ASSERT_GT(file.bytes.size(), CAsfBlockSource::kBlockBytes + 5000);
    // Everything up to 3000 bytes past the first block can still be read.
    const uint64_t readable = CAsfBlockSource::kBlockBytes + 3000;
    CountingSource cut(file.bytes, readable);
    CAsfBlockSource blocks(cut);
    std::vector<uint8_t> got(2000);
    const uint64_t inside = CAsfBlockSource::kBlockBytes + 500;
    ASSERT_TRUE(blocks.Read(inside, got.data(), got.size()));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), file.bytes.begin() + inside));
    // Across the edge of the first block, served partly from it.
    const uint64_t across = CAsfBlockSource::kBlockBytes - 700;
    ASSERT_TRUE(blocks.Read(across, got.data(), got.size()));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), file.bytes.begin() + across));
    EXPECT_FALSE(blocks.Read(readable - 100, got.data(), got.size()));
    EXPECT_FALSE(blocks.Read(file.bytes.size() - 10, got.data(), 20));
}

} // namespace
