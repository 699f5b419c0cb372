/*
 * Checks the wavelet transforms and the quantizer on fixed inputs. The transforms work in place on
 * a float block whose lowest band ends up first, and the quantizer scales each coefficient by its
 * band's weight before dropping the fraction. Round trips are compared within a tolerance, while
 * the comparison with the reference model asks for identical bits.
 */
#include "QelParams.h"
#include "QelQuantizer.h"
#include "QelReferenceModel.h"
#include "QelTestSignals.h"
#include "QelWavelet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::vector<float> Floats(const std::vector<double>& s, double scale)
{
    std::vector<float> f;
    for (double v : s)
        f.push_back(static_cast<float>(v * scale));
    return f;
}

TEST(QelWavelet, ZerosStayZeros)
{
    std::vector<float> block(512, 0.0f);
    ForwardWavelet(5, block.data(), 512);
    for (float v : block)
        EXPECT_EQ(v, 0.0f);
    const QEL_CODEC_PARAMS p = QelBuildCodecParams(1, 8000, 16, 2, 512, 0);
    // The fill value 7 exposes any output the quantizer fails to write.
    std::vector<int32_t> q(512, 7);
    QelQuantize(p, block.data(), q.data());
    for (int32_t v : q)
        EXPECT_EQ(v, 0);
}

TEST(QelWavelet, ConstantBlockGoesToTheLowestBand)
{
    const float v = 1234.0f;
    std::vector<float> block(512, v);
    ForwardWavelet(5, block.data(), 512);
    // Five halvings leave 16 low coefficients. They keep the constant at its own scale, and the
    // other 496 must vanish within about 0.012.
    const int lowest = 512 >> 5;
    for (int i = 0; i < lowest; ++i)
        EXPECT_NEAR(block[i], v, v * 1e-5) << i;
    for (int i = lowest; i < 512; ++i)
        EXPECT_NEAR(block[i], 0.0f, v * 1e-5) << i;
}

TEST(QelWavelet, InverseRestoresTheBlock)
{
    // 100 and 1000 cannot be halved evenly five times (100, 50, 25), so the round trip is also
    // checked for such lengths.
    for (uint32_t n : {100u, 128u, 256u, 512u, 1000u, 1024u})
    {
        const std::vector<float> original = Floats(QelTestSignals::WhiteNoise(n, n, 1.0), 30000.0);
        std::vector<float> block = original;
        ForwardWavelet(5, block.data(), n);
        InverseWavelet(5, block.data(), n);
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_NEAR(block[i], original[i], 0.05) << "n " << n << " at " << i;
    }
}

TEST(QelWavelet, AgreesBitForBitWithTheReferenceModel)
{
    for (uint32_t n : {128u, 256u, 512u, 1024u})
    {
        const std::vector<float> input = Floats(QelTestSignals::Chirp(n, 0.002, 0.45, 0.9), 32767.0);
        std::vector<float> block = input;
        ForwardWavelet(5, block.data(), n);
        const std::vector<float> model = QelReferenceModel::Analyze(input);
        // Comparing bytes is stricter than comparing floats: it even tells 0.0 from -0.0.
        ASSERT_EQ(std::memcmp(block.data(), model.data(), n * sizeof(float)), 0) << n;
    }
}

// 2048 samples exceed what the transforms accept, and both must return without touching the block.
TEST(QelWavelet, OversizeBlockIsLeftAlone)
{
    std::vector<float> block(2048, 5.0f);
    ForwardWavelet(5, block.data(), 2048);
    InverseWavelet(5, block.data(), 2048);
    for (float v : block)
        EXPECT_EQ(v, 5.0f);
}

TEST(QelQuantizer, TruncatesTowardZeroPerBandWeight)
{
    QEL_CODEC_PARAMS p = QelBuildCodecParams(1, 8000, 16, 2, 128, 0);
    // Bands of 128 samples: level 0 [64,128), 1 [32,64), 2 [16,32), 3 [8,16), 4 [4,8), low [0,4).
    p.fBandWeight[0] = 2.0f;
    p.fLowBandWeight = 0.5f;
    // A negative fill separates truncation from flooring: at weight 1, -2.7 must give -2, not -3.
    std::vector<float> c(128, -2.7f);
    c[100] = 2.7f;
    c[1] = 9.9f;
    // These three sit in a band of weight 1. Values beyond the int32_t range must saturate and NaN
    // must become 0, since a plain cast would be undefined for them.
    c[40] = 3e10f;
    c[41] = -3e10f;
    c[42] = std::nanf("");
    std::vector<int32_t> q(128);
    QelQuantize(p, c.data(), q.data());
    EXPECT_EQ(q[100], 5);  // 2.7 * 2
    EXPECT_EQ(q[127], -5); // -5.4
    EXPECT_EQ(q[50], -2);  // weight 1: -2.7 truncates to -2
    EXPECT_EQ(q[1], 4);    // 9.9 * 0.5
    EXPECT_EQ(q[3], -1);   // -1.35
    EXPECT_EQ(q[40], INT32_MAX);
    EXPECT_EQ(q[41], INT32_MIN);
    EXPECT_EQ(q[42], 0);

    std::vector<float> back(128);
    // Dequantizing divides by the weight, 5 / 2 = 2.5 and 4 / 0.5 = 8, so the dropped fraction
    // stays lost: 9.9 returns as 8.
    QelDequantize(p, q.data(), back.data());
    EXPECT_EQ(back[100], 2.5f);
    EXPECT_EQ(back[1], 8.0f);
    EXPECT_EQ(back[50], -2.0f);
}

} // namespace
