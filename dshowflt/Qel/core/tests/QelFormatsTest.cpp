/*
 * Pins the byte layouts and acceptance rules of the parameter block, the format block, the stored
 * encoder options and the frame header, along with the size and budget arithmetic. Layout tests
 * build a structure, view it as raw bytes and compare fixed offsets, so a moved or padded field
 * shows up. Refusal tests start from valid data and spoil one thing, which ties a failure to a
 * single rule. The structures are read as little-endian, while the frame header stores its high
 * bytes first.
 */
#include "QelEncoderOptions.h"
#include "QelFrameHeader.h"
#include "QelParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

uint32_t ReadLe32(const uint8_t* p)
{
    // Assembling the value from bytes makes alignment and host byte order irrelevant. The top byte
    // is widened to unsigned first, because a promoted int such as 0x80 shifted by 24 would reach
    // the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

QEL_CODEC_PARAMS ValidParams()
{
    // Baseline that the validation cases modify: 512 samples of 16 bits.
    return QelBuildCodecParams(1, 22050, 16, 2, 512, 1000);
}

TEST(QelFormats, ParameterBlockBytesFollowTheStoredLayout)
{
    const QEL_CODEC_PARAMS p = QelBuildCodecParams(1, 44100, 8, 1, 256, 777);
    uint8_t bytes[kQelParamsSize];
    std::memcpy(bytes, &p, sizeof bytes);
    // The block is 26 fields of four bytes, 104 in all, which is also the value of its first
    // field. Fifteen integers come first, then eleven floats.
    const uint32_t expected[15] = {104, 10, 1, 44100, 8, 0, 5, 1, 256, 777, 1, 255, 65535, 16777215, 0xFFFFFFFFu};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(ReadLe32(bytes + 4 * i), expected[i]) << "field at offset " << 4 * i;
    // 0x3F800000 is the bit pattern of 1.0f.
    for (int i = 15; i < 26; ++i)
        EXPECT_EQ(ReadLe32(bytes + 4 * i), 0x3F800000u) << "weight at offset " << 4 * i;
}

TEST(QelFormats, FormatBlockCarriesTheWaveHeaderAndParameters)
{
    const QEL_CODEC_PARAMS p = ValidParams();
    const QEL_FORMAT_BLOCK block = QelBuildFormatBlock(p, 32000);
    uint8_t bytes[kQelFormatBlockSize];
    std::memcpy(bytes, &block, sizeof bytes);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0x514B);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 1);
    EXPECT_EQ(ReadLe32(bytes + 4), 22050u);
    // Bytes per second: 32000 bits / 8 = 4000.
    EXPECT_EQ(ReadLe32(bytes + 8), 4000u);
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), 1);
    EXPECT_EQ(bytes[14] | (bytes[15] << 8), 0);
    // The extra size counts the parameter block alone. That block is compared at offset 20, two
    // bytes after this field ends.
    EXPECT_EQ(bytes[16] | (bytes[17] << 8), 104);
    EXPECT_EQ(std::memcmp(bytes + 20, &p, kQelParamsSize), 0);

    QEL_FORMAT_BLOCK read;
    EXPECT_TRUE(QelReadFormatBlock(bytes, sizeof bytes, &read));
    EXPECT_FALSE(QelReadFormatBlock(bytes, sizeof bytes - 1, &read));
    EXPECT_FALSE(QelReadFormatBlock(nullptr, sizeof bytes, &read));
    bytes[2] = 2; // two channels
    EXPECT_FALSE(QelReadFormatBlock(bytes, sizeof bytes, &read));
    // Restores the channel count, so that the size field is the one thing wrong in the last check.
    bytes[2] = 1;
    bytes[20] = 105; // parameter block size field
    EXPECT_FALSE(QelReadFormatBlock(bytes, sizeof bytes, &read));
}

struct ParamsCase
{
    const char* name;
    // A std::function, because some of the lambdas capture the NaN or the infinity, which a plain
    // function pointer could not hold.
    std::function<void(QEL_CODEC_PARAMS&)> change;
    bool valid;
};

TEST(QelFormats, ValidationAcceptsOnlyWhatTheCodecCanRun)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Weights may be negative but must be finite and nonzero. Negative zero compares equal to
    // zero, whereas NaN compares unequal to everything and would slip through a plain test against
    // zero.
    const std::vector<ParamsCase> cases = {
        {"as built", [](QEL_CODEC_PARAMS&) {}, true},
        {"8 bits", [](QEL_CODEC_PARAMS& p) { p.uBitsPerSample = 8; }, true},
        {"block 128", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 128; }, true},
        {"block 1024", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 1024; }, true},
        {"negative weight", [](QEL_CODEC_PARAMS& p) { p.fBandWeight[2] = -0.5f; }, true},
        {"size 103", [](QEL_CODEC_PARAMS& p) { p.uSize = 103; }, false},
        {"rate 0", [](QEL_CODEC_PARAMS& p) { p.uSamplesPerSec = 0; }, false},
        {"bits 0", [](QEL_CODEC_PARAMS& p) { p.uBitsPerSample = 0; }, false},
        {"bits 12", [](QEL_CODEC_PARAMS& p) { p.uBitsPerSample = 12; }, false},
        {"bits 24", [](QEL_CODEC_PARAMS& p) { p.uBitsPerSample = 24; }, false},
        {"levels 0", [](QEL_CODEC_PARAMS& p) { p.uWaveletLevels = 0; }, false},
        {"levels 6", [](QEL_CODEC_PARAMS& p) { p.uWaveletLevels = 6; }, false},
        {"levels huge", [](QEL_CODEC_PARAMS& p) { p.uWaveletLevels = 0xFFFFFFFFu; }, false},
        {"block 0", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 0; }, false},
        {"block 100", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 100; }, false},
        {"block 64", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 64; }, false},
        {"block 2048", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 2048; }, false},
        {"block huge", [](QEL_CODEC_PARAMS& p) { p.BlockSize = 0x80000000u; }, false},
        {"low weight 0", [](QEL_CODEC_PARAMS& p) { p.fLowBandWeight = 0.0f; }, false},
        {"low weight -0", [](QEL_CODEC_PARAMS& p) { p.fLowBandWeight = -0.0f; }, false},
        {"low weight NaN", [nan](QEL_CODEC_PARAMS& p) { p.fLowBandWeight = nan; }, false},
        {"band 0 weight inf", [inf](QEL_CODEC_PARAMS& p) { p.fBandWeight[0] = inf; }, false},
        {"band 9 weight 0", [](QEL_CODEC_PARAMS& p) { p.fBandWeight[9] = 0.0f; }, false},
        {"band 5 weight -inf", [inf](QEL_CODEC_PARAMS& p) { p.fBandWeight[5] = -inf; }, false},
    };
    for (const ParamsCase& c : cases)
    {
        QEL_CODEC_PARAMS p = ValidParams();
        c.change(p);
        EXPECT_EQ(QelValidateParams(p), c.valid) << c.name;
        // The block size doubles as a validity signal: it is 0 for parameters that fail
        // validation.
        EXPECT_EQ(QelPcmBlockBytes(p) != 0, c.valid) << c.name;
    }
}

TEST(QelFormats, PcmBlockBytesAndSilence)
{
    QEL_CODEC_PARAMS p = ValidParams();
    // 512 samples of two bytes make 1024; at 8 bits each sample takes one byte.
    EXPECT_EQ(QelPcmBlockBytes(p), 1024u);
    p.uBitsPerSample = 8;
    EXPECT_EQ(QelPcmBlockBytes(p), 512u);
    // 8-bit PCM is unsigned with its midpoint at 128, while 16-bit PCM is signed, so its silence
    // is zero bytes.
    EXPECT_EQ(QelSilenceByte(8), 0x80);
    EXPECT_EQ(QelSilenceByte(16), 0x00);
}

struct OptionsCase
{
    const char* name;
    // Size told to the reader, which may differ from the 32 bytes that the eight fields occupy.
    size_t size;
    uint32_t blockSize;
    bool accepted;
};

TEST(QelFormats, StoredOptionsAreTakenOnlyWhenUsable)
{
    const std::vector<OptionsCase> cases = {
        {"valid", 32, 256, true},      {"short", 31, 256, false},      {"long", 33, 256, false},
        {"empty", 0, 256, false},      {"block 0", 32, 0, false},      {"block 4096", 32, 4096, false},
        {"block 100", 32, 100, false}, {"block 1024", 32, 1024, true},
    };
    for (const OptionsCase& c : cases)
    {
        uint8_t bytes[40] = {};
        // The last three fields are stored as 7, 8 and 9, yet accepted options must come back with
        // the reserved fields cleared.
        const uint32_t fields[8] = {c.blockSize, 5, 2, 16000, 22050, 7, 8, 9};
        std::memcpy(bytes, fields, sizeof fields);
        QEL_ENCODER_OPTIONS o;
        EXPECT_EQ(QelReadEncoderOptions(bytes, c.size, &o), c.accepted) << c.name;
        if (c.accepted)
        {
            EXPECT_EQ(o.BlockSize, c.blockSize) << c.name;
            EXPECT_EQ(o.MaxSilentPower, 5u);
            EXPECT_EQ(o.Quantizer, 2u);
            EXPECT_EQ(o.BitPerSec, 16000u);
            EXPECT_EQ(o.SamplingFreq, 22050u);
            EXPECT_EQ(o.uReserved[0] | o.uReserved[1] | o.uReserved[2], 0u);
        }
        else
        {
            // A refusal still fills the output, with the complete set of defaults.
            const QEL_ENCODER_OPTIONS d = QelDefaultEncoderOptions();
            EXPECT_EQ(std::memcmp(&o, &d, sizeof o), 0) << c.name;
        }
    }
    QEL_ENCODER_OPTIONS o;
    EXPECT_FALSE(QelReadEncoderOptions(nullptr, 32, &o));
    EXPECT_EQ(o.BlockSize, 512u);
}

TEST(QelFormats, DefaultOptions)
{
    // Refused stored options fall back to these values, so changing one changes that fallback too.
    const QEL_ENCODER_OPTIONS d = QelDefaultEncoderOptions();
    EXPECT_EQ(d.BlockSize, 512u);
    EXPECT_EQ(d.MaxSilentPower, 1000u);
    EXPECT_EQ(d.Quantizer, 1u);
    EXPECT_EQ(d.BitPerSec, 32000u);
    EXPECT_EQ(d.SamplingFreq, 44100u);
}

TEST(QelFormats, FrameBudgetPerInputRate)
{
    struct
    {
        // The budget is bitPerSec / 8 * blockSize / rate, rounded down: 4000 * 512 / 22050 is
        // about 92.9 and gives 92. The rates 7999 and 0 give 0, which the encoder takes as no
        // limit. The last row needs a product wider than 32 bits before the division.
        uint32_t bitPerSec, blockSize, rate, budget;
    } const cases[] = {
        {32000, 512, 44100, 46}, {32000, 512, 22050, 92},
        {32000, 512, 8000, 256}, {32000, 512, 7999, 0},
        {32000, 512, 0, 0},      {32000, 1024, 11025, 371},
        {0, 512, 44100, 0},      {0xFFFFFFFFu, 1024, 8000, 68719476},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QelFrameBudget(c.bitPerSec, c.blockSize, c.rate), c.budget)
            << c.bitPerSec << " " << c.blockSize << " " << c.rate;
    // The quotient would be about 2.9e14, so the result saturates instead of wrapping.
    EXPECT_EQ(QelFrameBudget(0xFFFFFFFFu, 0xFFFFFFFFu, 8000), 0xFFFFFFFFu);
}

TEST(QelFormats, FrameHeaderRoundTripsAndRefusesBadFrames)
{
    uint8_t frame[12] = {};
    QelWriteFrameHeader(frame, 0x01020304u, 12, 0x0400);
    // After two marker bytes come the block number, the length and the threshold, each with its
    // high byte first.
    const uint8_t expected[10] = {0xFF, 0xF1, 1, 2, 3, 4, 0, 12, 4, 0};
    EXPECT_EQ(std::memcmp(frame, expected, 10), 0);

    QelFrameInfo info;
    ASSERT_TRUE(QelCheckFrameHeader(frame, 12, &info));
    EXPECT_EQ(info.blockNumber, 0x01020304u);
    EXPECT_EQ(info.frameLength, 12u);
    EXPECT_EQ(info.threshold, 0x0400);
    // The payload begins with the threshold, two bytes ahead of the coded bits, so it has 12 - 8 =
    // 4 bytes. The decoder receives the threshold this way and in no other argument.
    EXPECT_EQ(info.payload, frame + 8);
    EXPECT_EQ(info.payloadLength, 4u);

    EXPECT_FALSE(QelCheckFrameHeader(frame, 11, &info)) << "length field disagrees by one";
    EXPECT_FALSE(QelCheckFrameHeader(frame, 13, &info));
    EXPECT_FALSE(QelCheckFrameHeader(nullptr, 12, &info));
    // The length field agrees with the size passed in, so these are refused for being too short to
    // hold the ten-byte header.
    for (uint16_t shortLength : {0, 8, 9})
    {
        QelWriteFrameHeader(frame, 0, shortLength, 1);
        EXPECT_FALSE(QelCheckFrameHeader(frame, shortLength, &info)) << shortLength;
    }
    // Written anew because the loop left a short length behind; the altered marker byte is then
    // the sole fault.
    QelWriteFrameHeader(frame, 0, 12, 1);
    frame[1] = 0xF0;
    EXPECT_FALSE(QelCheckFrameHeader(frame, 12, &info));
}

} // namespace
