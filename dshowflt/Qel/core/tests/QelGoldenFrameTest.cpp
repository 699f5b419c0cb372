/*
 * Checks whole encoded frames byte for byte on three kinds of evidence: a silent frame derived by
 * hand, a set of stored frames, and a sweep against the reference model. PCM made from synthetic
 * signals goes to both the codec and the model, and the results must be identical. The last test
 * covers the way back: it repeats the stages up to the quantizer and expects the decoder to return
 * exactly those integers. Because the comparison is exact, a change in rounding, symbol order or
 * signal generation can break these tests.
 */
#include "QelCodec.h"
#include "QelEzwDecoder.h"
#include "QelEzwEncoder.h"
#include "QelFrameHeader.h"
#include "QelParams.h"
#include "QelQuantizer.h"
#include "QelReferenceModel.h"
#include "QelResult.h"
#include "QelTestSignals.h"
#include "QelWavelet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace QelTestSignals;

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // Takes two digits per byte; an odd last digit is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& pcm, uint32_t bits, uint32_t blockSize, uint32_t budget,
                            uint32_t blockNumber)
{
    // The budget is passed in directly, so the rate of 8000 does not determine it. Signals shaped
    // for other rates are encoded with the same value.
    const QEL_CODEC_PARAMS params = QelBuildCodecParams(1, 8000, bits, bits / 8, blockSize, 0);
    std::vector<uint8_t> frame(70000);
    const uint32_t length =
        QelEncodeBlock(params, frame.data(), frame.size(), pcm.data(), pcm.size(), budget, blockNumber);
    // Trims the buffer to the reported length. A length of 0 leaves an empty vector, which matches
    // none of the expected frames.
    frame.resize(length);
    return frame;
}

// The silent block worked by hand from the coding rules. All coefficients are 0, so T0 = 1 and
// the only pass codes 5 (coefficient 0) and 4 (coefficient 1, a zerotree root), then the flush:
//   symbol 5 of 7:  r = 0x80000000 / 7 = 306783378, L = 5r, H = 6r - 1      -> bit 1, one pending
//   symbol 4 of 8:  r = 153391689,  L = 1380525196, H = 1533916884          -> bits 1 0, 0, 1
//   end (8..9 of 9): r = 136348168, L = 1397568672, H = 1533916839          -> bits 1, 0, 1
//   low 443131136 < 0x20000000: bit 0 and one bit 1, padded: 11001101 01000000 = CD 40.
TEST(QelGoldenFrames, SilentBlockWorkedByHand)
{
    // After the marker come number 7, length 12 and threshold 1, then the two coded bytes.
    // Coefficient 1 is a zerotree root that covers the rest of the block, so the block size does
    // not change the frame. Its 12 bytes also stay clear of the budget of 46, which is why both
    // budgets give the same result.
    const std::vector<uint8_t> expected = {0xFF, 0xF1, 0x00, 0x00, 0x00, 0x07, 0x00, 0x0C, 0x00, 0x01, 0xCD, 0x40};
    for (uint32_t blockSize : {128u, 512u, 1024u})
    {
        for (uint32_t bits : {8u, 16u})
        {
            const std::vector<uint8_t> pcm = ToPcm(Silence(blockSize), bits);
            EXPECT_EQ(Encode(pcm, bits, blockSize, 0, 7), expected) << blockSize << "/" << bits;
            EXPECT_EQ(Encode(pcm, bits, blockSize, 46, 7), expected) << blockSize << "/" << bits;
            EXPECT_EQ(QelReferenceModel::EncodePcm(pcm, bits, blockSize, 46, 7), expected);
        }
    }
}

struct GoldenCase
{
    const char* name;
    std::vector<double> signal;
    uint32_t bits;
    uint32_t blockSize;
    // A target in bytes: the finished frame can end slightly below or above it.
    uint32_t budget;
    uint32_t blockNumber;
    const char* frame;
};

// Frames produced by the reference model; the codec must give the same bytes in every build.
TEST(QelGoldenFrames, ShortSignals)
{
    // Block number 0x01020304 puts a different value into each byte of the header field and
    // 0xFFFFFFFF fills it, so swapped or truncated bytes show.
    const GoldenCase cases[] = {
        {"sine 16-bit", Tone(512, 440.0 / 8000, 0.5), 16, 512, 46, 3,
         "FFF100000003002E2000D555484AE38D6ABA27982619404832EAC4577F72EE28"
         "C2E2035E41BF1AE96C268D1C3280"},
        {"chirp 16-bit", Chirp(256, 0.005, 0.45, 0.7), 16, 256, 60, 0x01020304,
         "FFF101020304003C4000D4DB11454110B04F35E828BCDDE08ADF501C7B71CAAC"
         "D74810C0EF643A3C3B6CB1F8FE7A930053AD817AB1AD7ED10AC05640"},
        {"white noise 16-bit", WhiteNoise(128, 2024, 0.9), 16, 128, 40, 0xFFFFFFFF,
         "FFF1FFFFFFFF00274000D5552E837767D5598EA0CC13892134FD3C28DA013BA4"
         "5F77F1F8D36BBD"},
        {"sine 8-bit", Tone(512, 1000.0 / 22050, 0.8), 8, 512, 46, 0,
         "FFF100000000002E0040D554C946CAC7249CFB12280F51005332FDE98D02A14D"
         "6E083587444F15A841556D2CF640"},
        {"white noise 8-bit", WhiteNoise(256, 77, 1.0), 8, 256, 50, 9,
         "FFF10000000900320080D29A6840580DD94B03533FA3DE45FBD4B73341A0CCDC"
         "051079A0A4EC7BD37473B24BED90901993A0"},
        {"speech-like 16-bit", SpeechLike(1024, 11025, 5), 16, 1024, 64, 41,
         "FFF10000002900404000D2A106C42FD8845C00D0F28611D0E708B941432E921D"
         "DE3EA2E991B8C0796D71B43D3F4A198430925713465E76BF0FD170B95CDCCF40"},
    };
    for (const GoldenCase& c : cases)
    {
        const std::vector<uint8_t> pcm = ToPcm(c.signal, c.bits);
        const std::vector<uint8_t> expected = FromHex(c.frame);
        // Checking the model as well helps to place a failure: if both lines fail, look at the
        // signal or the stored bytes first; if the next one fails alone, look at the codec.
        EXPECT_EQ(QelReferenceModel::EncodePcm(pcm, c.bits, c.blockSize, c.budget, c.blockNumber), expected) << c.name;
        EXPECT_EQ(Encode(pcm, c.bits, c.blockSize, c.budget, c.blockNumber), expected) << c.name;
    }
}

// The codec and the reference model agree over signals, block sizes, widths and budgets.
TEST(QelGoldenFrames, CodecAgreesWithTheReferenceModel)
{
    // Coding stops once the frame reaches the budget less two, and the header alone takes ten
    // bytes. So 2, 3, 11 and 12 stop after the first symbol, 13 is the smallest limit that admits
    // more, and 0 means no limit.
    const uint32_t budgets[] = {0, 2, 3, 11, 12, 13, 20, 46, 92, 256, 371, 1000};
    // Doubles as the block number, so each compared frame carries its own: 4 sizes * 5 signals * 2
    // widths * 12 budgets = 480.
    int frames = 0;
    for (uint32_t blockSize : {128u, 256u, 512u, 1024u})
    {
        const std::vector<std::vector<double>> signals = {
            Tone(blockSize, 0.013, 0.99), Chirp(blockSize, 0.0, 0.5, 1.0), WhiteNoise(blockSize, blockSize, 1.0),
            SpeechLike(blockSize, 8000, blockSize), Tone(blockSize, 0.25, 0.001)};
        for (const std::vector<double>& s : signals)
        {
            for (uint32_t bits : {8u, 16u})
            {
                const std::vector<uint8_t> pcm = ToPcm(s, bits);
                for (uint32_t budget : budgets)
                {
                    ASSERT_EQ(Encode(pcm, bits, blockSize, budget, frames),
                              QelReferenceModel::EncodePcm(pcm, bits, blockSize, budget, frames))
                        << "block " << blockSize << " bits " << bits << " budget " << budget;
                    ++frames;
                }
            }
        }
    }
}

TEST(QelGoldenFrames, UnlimitedFrameReconstructsTheQuantizedCoefficients)
{
    for (uint32_t blockSize : {128u, 512u, 1024u})
    {
        for (uint32_t bits : {8u, 16u})
        {
            const QEL_CODEC_PARAMS params = QelBuildCodecParams(1, 8000, bits, bits / 8, blockSize, 0);
            const std::vector<uint8_t> pcm = ToPcm(Chirp(blockSize, 0.001, 0.49, 0.95), bits);
            std::vector<float> floats(blockSize);
            std::vector<int32_t> quantized(blockSize);
            // The order matters: samples to floats, five wavelet levels in place, then
            // quantization of the transformed values.
            QelPcmToFloat(params, floats.data(), pcm.data());
            ForwardWavelet(5, floats.data(), blockSize);
            QelQuantize(params, floats.data(), quantized.data());

            // Budget 0 lets the coding run down to the lowest bit, without which the decoder could
            // return approximations only.
            const std::vector<uint8_t> frame = Encode(pcm, bits, blockSize, 0, 0);
            QelFrameInfo info;
            // Asserted, not merely expected, because the decoder call below uses the payload
            // pointer filled in here.
            ASSERT_TRUE(QelCheckFrameHeader(frame.data(), frame.size(), &info));
            std::vector<int32_t> decoded(blockSize);
            ASSERT_EQ(EzwDecodeFrame(decoded.data(), blockSize, info.payload, info.payloadLength), QEL_OK);
            EXPECT_EQ(decoded, quantized) << blockSize << "/" << bits;
        }
    }
}

} // namespace
