/*
 * Runs PCM blocks through the encoder, the frame header check and the decoder, and compares
 * results, buffer contents and signal quality. The fixture holds the parameters that both
 * directions share, and tests replace them to change the format or to simulate a damaged stream.
 * Further tests cover the encoder's refusals and the PCM conversion at its limits. The quality
 * test at the end codes a longer signal block by block at rising bit rates.
 */
#include "QelCodec.h"
#include "QelEncoderOptions.h"
#include "QelEzwEncoder.h"
#include "QelFrameHeader.h"
#include "QelParams.h"
#include "QelResult.h"
#include "QelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace QelTestSignals;

// Encodes and decodes with one shared parameter set. Both helpers read params when called, so a
// test that changes it between the two calls makes the decoder see other settings than the encoder
// did.
class QelDecoder : public ::testing::Test
{
protected:
    std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& pcm, uint32_t budget)
    {
        // Larger than the 65535 bytes the header's length field can express, so capacity does not
        // limit the encoder. The return value is the size of the frame, and a refusal returns 0
        // and leaves the frame empty.
        std::vector<uint8_t> frame(70000);
        frame.resize(QelEncodeBlock(params, frame.data(), frame.size(), pcm.data(), pcm.size(), budget, 0));
        return frame;
    }

    // Checks the frame as the decoder filter does, then decodes it.
    int DecodeFrame(const std::vector<uint8_t>& frame, std::vector<uint8_t>& pcm)
    {
        QelFrameInfo info;
        if (!QelCheckFrameHeader(frame.data(), frame.size(), &info))
            return QEL_E_FRAME;
        // The payload starts at T0, not after the full header, so the decoder reads the threshold
        // from its first two bytes.
        return QelDecodeBlock(params, pcm.data(), pcm.size(), info.payload, info.payloadLength);
    }

    QEL_CODEC_PARAMS params = QelBuildCodecParams(1, 8000, 16, 2, 512, 1000);
};

TEST_F(QelDecoder, SilentFrameDecodesToSilence)
{
    for (uint32_t bits : {8u, 16u})
    {
        params = QelBuildCodecParams(1, 8000, bits, bits / 8, 512, 1000);
        const std::vector<uint8_t> frame = EncodeFrame(ToPcm(Silence(512), bits), 46);
        // Sized for the 16-bit case. An 8-bit block fills just the first half, and the filler
        // value shows where the decoder stopped.
        std::vector<uint8_t> pcm(1024, 0x55);
        ASSERT_EQ(DecodeFrame(frame, pcm), QEL_OK);
        for (size_t i = 0; i < 512 * bits / 8; ++i)
            ASSERT_EQ(pcm[i], QelSilenceByte(bits)) << bits << " at " << i;
        // For 8 bits this is index 512, the first byte past the block, which must keep its filler.
        // For 16 bits it is index 1023, the last byte of the block, which must be zero.
        EXPECT_EQ(pcm[512 * bits / 8 - 1 + (bits == 8 ? 1 : 0)], bits == 8 ? 0x55 : 0x00);
    }
}

// One way to damage a good frame or its parameters, with the result the decoder must then report.
struct MalformedCase
{
    const char* name;
    std::function<void(std::vector<uint8_t>& frame, QEL_CODEC_PARAMS& params)> damage;
    int result;
};

TEST_F(QelDecoder, MalformedInputIsRefusedOrDecodedWithinBounds)
{
    const std::vector<uint8_t> good = EncodeFrame(ToPcm(SpeechLike(512, 8000, 1), 16), 256);
    // Several cases shorten the frame to as little as 40 bytes or less, so it has to start out
    // longer than that.
    ASSERT_GT(good.size(), 100u);
    // Rewrites the big-endian length field. Cases that resize the frame use it to get past the
    // length comparison and reach the check or the decoding behind it.
    auto setLength = [](std::vector<uint8_t>& f, uint32_t length) {
        f[6] = uint8_t(length >> 8);
        f[7] = uint8_t(length);
    };
    const std::vector<MalformedCase> cases = {
        {"intact", [](auto&, auto&) {}, QEL_OK},
        {"empty", [](auto& f, auto&) { f.clear(); }, QEL_E_FRAME},
        {"marker only", [](auto& f, auto&) { f.resize(2); }, QEL_E_FRAME},
        {"header less one byte",
         [&](auto& f, auto&) {
             // The length field agrees with the size here, so the refusal comes from the minimum
             // of 10 bytes.
             f.resize(9);
             setLength(f, 9);
         },
         QEL_E_FRAME},
        {"length 8",
         [&](auto& f, auto&) {
             f.resize(8);
             setLength(f, 8);
         },
         QEL_E_FRAME},
        {"header alone",
         [&](auto& f, auto&) {
             // The payload is then just the two bytes of T0 with no coded data, which is still a
             // valid frame.
             f.resize(10);
             setLength(f, 10);
         },
         QEL_OK},
        {"truncated", [](auto& f, auto&) { f.resize(f.size() / 2); }, QEL_E_FRAME},
        {"claims more than it carries", [&](auto& f, auto&) { setLength(f, uint32_t(f.size()) + 1); }, QEL_E_FRAME},
        {"claims less", [&](auto& f, auto&) { setLength(f, uint32_t(f.size()) - 1); }, QEL_E_FRAME},
        {"truncated, length fixed",
         [&](auto& f, auto&) {
             // A consistent header over coded data that breaks off early must decode without an
             // error.
             f.resize(40);
             setLength(f, 40);
         },
         QEL_OK},
        {"bad marker", [](auto& f, auto&) { f[1] = 0xF0; }, QEL_E_FRAME},
        {"garbage payload",
         [](auto& f, auto&) {
             // A fixed seed makes the garbage the same in each run. It starts at byte 10, so the
             // header and T0 stay intact and the frame reaches the decoder.
             uint32_t s = 1;
             for (size_t i = 10; i < f.size(); ++i)
             {
                 s = s * 1664525u + 1013904223u;
                 f[i] = uint8_t(s >> 24);
             }
         },
         QEL_OK},
        {"all ones", [](auto& f, auto&) { std::fill(f.begin() + 8, f.end(), 0xFF); }, QEL_OK},
        {"T0 zero", [](auto& f, auto&) { f[8] = f[9] = 0; }, QEL_OK},
        {"T0 not a power of two",
         [](auto& f, auto&) {
             f[8] = 0x7F;
             f[9] = 0xFF;
         },
         QEL_OK},
        {"block size 0", [](auto&, auto& p) { p.BlockSize = 0; }, QEL_E_PARAMS},
        {"block size 4096", [](auto&, auto& p) { p.BlockSize = 4096; }, QEL_E_PARAMS},
        {"24 bits", [](auto&, auto& p) { p.uBitsPerSample = 24; }, QEL_E_PARAMS},
        {"levels 9", [](auto&, auto& p) { p.uWaveletLevels = 9; }, QEL_E_PARAMS},
        {"weight 0", [](auto&, auto& p) { p.fBandWeight[1] = 0.0f; }, QEL_E_PARAMS},
        {"weight NaN", [](auto&, auto& p) { p.fLowBandWeight = std::numeric_limits<float>::quiet_NaN(); },
         QEL_E_PARAMS},
        {"tiny weights",
         [](auto&, auto& p) {
             // Finite and non-zero, so validation accepts it, but dividing by it can exceed the
             // float range: 4 / 1e-38 is about 4e38. The conversion to PCM has to cope with such
             // values.
             p.fLowBandWeight = 1e-38f;
             for (float& w : p.fBandWeight)
                 w = 1e-38f;
         },
         QEL_OK},
        {"rate 0", [](auto&, auto& p) { p.uSamplesPerSec = 0; }, QEL_E_PARAMS},
        {"size field", [](auto&, auto& p) { p.uSize = 124; }, QEL_E_PARAMS},
    };
    for (const MalformedCase& c : cases)
    {
        std::vector<uint8_t> frame = good;
        QEL_CODEC_PARAMS damaged = params;
        c.damage(frame, damaged);
        // DecodeFrame reads the fixture's params, so the damaged set is swapped in for the call
        // and swapped out again before the next case copies params.
        std::swap(params, damaged);
        // A guard area after the block catches writes past it.
        std::vector<uint8_t> pcm(1024 + 64, 0xA5);
        const int result = DecodeFrame(frame, pcm);
        std::swap(params, damaged);
        EXPECT_EQ(result, c.result) << c.name;
        for (size_t i = 1024; i < pcm.size(); ++i)
            ASSERT_EQ(pcm[i], 0xA5) << c.name;
        // An error must be found before the first output byte is written, so the block area has to
        // keep its filler too.
        if (result != QEL_OK)
        {
            for (size_t i = 0; i < 1024; ++i)
                ASSERT_EQ(pcm[i], 0xA5) << c.name << ": a refused frame writes nothing";
        }
    }
}

TEST_F(QelDecoder, OutputBufferMustHoldTheBlock)
{
    const std::vector<uint8_t> frame = EncodeFrame(ToPcm(Tone(512, 0.01, 0.5), 16), 46);
    // One byte short of the 1024 that 512 samples of 16 bits need.
    std::vector<uint8_t> pcm(1023);
    EXPECT_EQ(DecodeFrame(frame, pcm), QEL_E_BUFFER);
    pcm.resize(1024);
    EXPECT_EQ(DecodeFrame(frame, pcm), QEL_OK);
}

TEST_F(QelDecoder, EncoderRefusesWhatItCannotCode)
{
    const std::vector<uint8_t> pcm(2048, 0);
    std::vector<uint8_t> frame(4096);
    const struct
    {
        const char* name;
        uint32_t blockSize;
        size_t pcmBytes;
        size_t frameBytes;
    } cases[] = {
        {"block size 0", 0, 2048, 4096},
        {"block size 2048", 2048, 2048, 4096},
        {"block size 100", 100, 2048, 4096},
        {"too little pcm", 512, 1023, 4096},
        {"frame buffer too small", 512, 1024, kQelMinFrameCapacity - 1},
    };
    for (const auto& c : cases)
    {
        // QelBuildCodecParams does not reject bad block sizes, so the encoder itself must do so.
        // The last two rows use a valid block size and fall one byte short in the PCM or the frame
        // buffer. A return of 0 means that no frame was made.
        const QEL_CODEC_PARAMS p = QelBuildCodecParams(1, 8000, 16, 2, c.blockSize, 0);
        EXPECT_EQ(QelEncodeBlock(p, frame.data(), c.frameBytes, pcm.data(), c.pcmBytes, 0, 0), 0u) << c.name;
    }
}

TEST_F(QelDecoder, PcmConversionClipsAndTruncates)
{
    QEL_CODEC_PARAMS p = QelBuildCodecParams(1, 8000, 16, 2, 128, 0);
    std::vector<float> f(128, 0.0f);
    f[0] = 40000.0f;
    f[1] = -40000.0f;
    // Tells truncation from rounding down: -2.7 must become -2, not -3.
    f[2] = -2.7f;
    f[3] = 32767.9f;
    f[4] = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> pcm(256);
    QelFloatToPcm(p, f.data(), pcm.data());
    // PCM samples are little-endian, unlike the header fields.
    auto sample = [&](int i) { return int16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8)); };
    EXPECT_EQ(sample(0), 32767);
    EXPECT_EQ(sample(1), -32768);
    EXPECT_EQ(sample(2), -2);
    EXPECT_EQ(sample(3), 32767);
    EXPECT_EQ(sample(4), 0);

    p.uBitsPerSample = 8;
    f[0] = -200.0f;
    // With the 8-bit offset of 128 the values here and above become 328 and -72, which clip to 255
    // and 0.
    f[1] = 200.0f;
    // Shows that the offset is added before truncation: -0.5 + 128 = 127.5 gives 127, whereas
    // truncating first would give 128.
    f[2] = -0.5f;
    f[3] = 3.9f;
    QelFloatToPcm(p, f.data(), pcm.data());
    EXPECT_EQ(pcm[0], 0);
    EXPECT_EQ(pcm[1], 255);
    EXPECT_EQ(pcm[2], 127);
    EXPECT_EQ(pcm[3], 131);
    // This is still the NaN set earlier, which must come out as 8-bit silence.
    EXPECT_EQ(pcm[4], 128);

    std::vector<uint8_t> in(256, 0);
    in[0] = 0;
    in[1] = 128;
    in[2] = 255;
    std::vector<float> back(128);
    QelPcmToFloat(p, back.data(), in.data());
    EXPECT_EQ(back[0], -128.0f);
    EXPECT_EQ(back[1], 0.0f);
    EXPECT_EQ(back[2], 127.0f);
    p.uBitsPerSample = 16;
    // Low byte first, these four bytes are 0x8000 and 0x7FFF, the two ends of the 16-bit range.
    in[0] = 0x00;
    in[1] = 0x80;
    in[2] = 0xFF;
    in[3] = 0x7F;
    QelPcmToFloat(p, back.data(), in.data());
    EXPECT_EQ(back[0], -32768.0f);
    EXPECT_EQ(back[1], 32767.0f);
}

// Ratio of signal power to error power in decibels, summed over the samples of a. The second
// buffer must be at least as long as the first.
double SnrDb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t bits)
{
    double signal = 0, noise = 0;
    for (size_t i = 0; i < a.size() / (bits / 8); ++i)
    {
        // Removes the 8-bit offset so that silence counts as zero power in both formats.
        const double x = bits == 8 ? a[i] - 128.0 : int16_t(a[2 * i] | (a[2 * i + 1] << 8));
        const double y = bits == 8 ? b[i] - 128.0 : int16_t(b[2 * i] | (b[2 * i + 1] << 8));
        signal += x * x;
        noise += (x - y) * (x - y);
    }
    // The small term keeps the division finite when the two buffers are identical.
    return 10.0 * std::log10(signal / (noise + 1e-9));
}

TEST_F(QelDecoder, SignalToNoiseRisesWithTheBudget)
{
    for (uint32_t rate : {8000u, 22050u})
    {
        for (uint32_t bits : {8u, 16u})
        {
            params = QelBuildCodecParams(1, rate, bits, bits / 8, 512, 1000);
            const uint32_t blocks = 16;
            const std::vector<uint8_t> pcm = ToPcm(SpeechLike(512 * blocks, rate, 3), bits);
            // Low enough that the first bit rate passes the comparison whatever its ratio is.
            double previous = -1e9;
            for (uint32_t bitPerSec : {8000u, 16000u, 32000u, 64000u})
            {
                const uint32_t budget = QelFrameBudget(bitPerSec, 512, rate);
                std::vector<uint8_t> decoded(pcm.size());
                for (uint32_t k = 0; k < blocks; ++k)
                {
                    const size_t bytes = 512 * bits / 8;
                    // Blocks are encoded and decoded one by one, and the ratio is then taken over
                    // all 16 together, so a single weak block does not decide the result.
                    const std::vector<uint8_t> block(pcm.begin() + k * bytes, pcm.begin() + (k + 1) * bytes);
                    std::vector<uint8_t> out(bytes);
                    ASSERT_EQ(DecodeFrame(EncodeFrame(block, budget), out), QEL_OK);
                    std::copy(out.begin(), out.end(), decoded.begin() + k * bytes);
                }
                const double snr = SnrDb(pcm, decoded, bits);
                // Each doubling of the bit rate has to gain more than 1 dB, so a budget that the
                // encoder leaves unused would show up here.
                EXPECT_GT(snr, previous + 1.0) << rate << " Hz " << bits << "-bit " << bitPerSec;
                previous = snr;
            }
            // At the highest rate the error power must be below one hundredth of the signal power.
            EXPECT_GT(previous, 20.0) << rate << " Hz " << bits << "-bit";
        }
    }
}

} // namespace
