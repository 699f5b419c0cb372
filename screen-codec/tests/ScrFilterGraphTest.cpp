// The encoder and decoder filters in graphs with the test source and sink.
#include "AdoptReference.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ScrCodec.h"
#include "ScrFilterTestGraph.h"
#include "ScrFormatTail.h"
#include "ScrTestPictures.h"
#include "TorvexEncoder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// A 24-bit row of 50 pixels takes 150 bytes and is padded to a stride of 152, so the pictures
// exercise row padding as well; one image is 152 * 30 = 4560 bytes.
constexpr int kWidth = 50;
constexpr int kHeight = 30;

// The fixture keeps m_modules, and with it COM on the test's thread, for the whole test. The
// graphs and filters are locals of the test bodies, so they are released before it is destroyed.
class ScrFilterGraph : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no graph is built from
    // modules that failed to register.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(ScrFilterModules::Register())); }

    // An encoder with the given key frame spacing.
    ComPtr<IBaseFilter> Encoder(LONG spacing)
    {
        ComPtr<IBaseFilter> encoder = CreateFilter(CLSID_ScrEncoder);
        ComPtr<ITorvexEncoder> settings;
        // A failed creation is returned as an empty pointer, and an encoder without the settings
        // interface is returned with its settings untouched.
        if (encoder && SUCCEEDED(encoder.As(IID_ITorvexEncoder, settings)))
        {
            settings->put_KeyFrameSpace(spacing);
            // The quality has to equal the one CodecFrames sets, because the filter's output is
            // compared with that codec's output byte for byte.
            settings->put_QFactor(3);
        }
        return encoder;
    }

    ScrFilterModules m_modules;
    const ScrTestPictures m_pictures{kWidth, kHeight};
};

// What the codec itself makes of the test pictures.
std::vector<TestSample> CodecFrames(const ScrTestPictures& pictures, const std::vector<TestSample>& input,
                                    int32_t spacing)
{
    // One codec object takes the whole sequence, since a difference frame depends on the frames
    // coded before it. Spacing, quality, size and bit depth must match the filter's for the frames
    // to be comparable.
    CScrCodec codec;
    codec.ScrSetKeyFrameSpacing(spacing);
    codec.ScrSetEncodingQuality(3);
    codec.ScrInitEncoder(pictures.Width(), pictures.Height(), 24);
    codec.ScrStartEncoding();
    std::vector<TestSample> frames;
    std::vector<uint8_t> buffer(pictures.ImageSize());
    for (const TestSample& sample : input)
    {
        uint32_t length = 0;
        int key = 0;
        // The size is tested first because ScrEncode is not told the input length. A short or
        // refused sample still adds an empty non-key entry, so the result keeps one entry per
        // input sample and indexes line up.
        if (sample.data.size() < pictures.ImageSize() ||
            codec.ScrEncode(sample.data.data(), buffer.data(), &length, &key) != SCR_OK)
        {
            frames.push_back({{}, false});
            continue;
        }
        frames.push_back({std::vector<BYTE>(buffer.begin(), buffer.begin() + length), key != 0});
    }
    return frames;
}
} // namespace

TEST_F(ScrFilterGraph, EncoderThenDecoderGivesThePicturesBackExactly)
{
    CTestGraph graph;
    const ComPtr<CTestPushSource> source = AdoptReference(CTestPushSource::Create(PlanOfSamples(
        RgbVideoType(kWidth, kHeight, 24, MEDIASUBTYPE_RGB24), PictureSamples(m_pictures, 12), kScrFrameTime)));
    const ComPtr<IBaseFilter> encoder = Encoder(3);
    const ComPtr<IBaseFilter> decoder = CreateFilter(CLSID_ScrDecoder);
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24));
    ASSERT_TRUE(encoder);
    ASSERT_TRUE(decoder);
    ASSERT_EQ(graph.Add(source.Get(), L"Source"), S_OK);
    ASSERT_EQ(graph.Add(encoder.Get(), L"Encoder"), S_OK);
    ASSERT_EQ(graph.Add(decoder.Get(), L"Decoder"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Sink"), S_OK);
    // The links are made from the source downwards, as the type a transform filter offers on its
    // output follows from the type connected to its input.
    ASSERT_EQ(graph.ConnectDirect(source.Get(), encoder.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(encoder.Get(), decoder.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(decoder.Get(), sink.Get()), S_OK);
    EXPECT_EQ(graph.RunToCompletion(10000), S_OK);

    const std::vector<TestSample> samples = sink->Samples();
    ASSERT_EQ(samples.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        // The comparison covers the two padding bytes of each row too, so the decoder must leave
        // them zero as Frame does.
        EXPECT_EQ(samples[i].data, m_pictures.Frame(i)) << i;
        // Uncompressed pictures each stand alone, so they are sync points even where the encoder
        // sent a difference frame.
        EXPECT_TRUE(samples[i].sync) << i;
    }
    const CMediaType decoded = sink->ConnectedType();
    EXPECT_EQ(*decoded.Subtype(), MEDIASUBTYPE_RGB24);
    // 88 bytes is a bare VIDEOINFOHEADER, 48 bytes plus the 40-byte bitmap header; the codec's
    // 12-byte tail must not carry over into the decoded type.
    EXPECT_EQ(decoded.FormatLength(), 88u);
}

TEST_F(ScrFilterGraph, EncoderDeliversTheCodecFramesWithKeyFramesAsSyncPoints)
{
    CTestGraph graph;
    const std::vector<TestSample> input = PictureSamples(m_pictures, 10);
    const ComPtr<CTestPushSource> source = AdoptReference(CTestPushSource::Create(
        PlanOfSamples(RgbVideoType(kWidth, kHeight, 24, MEDIASUBTYPE_RGB24), input, kScrFrameTime)));
    const ComPtr<IBaseFilter> encoder = Encoder(2);
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_KSCR));
    ASSERT_TRUE(encoder);
    graph.Add(source.Get(), L"Source");
    graph.Add(encoder.Get(), L"Encoder");
    graph.Add(sink.Get(), L"Sink");
    ASSERT_EQ(graph.ConnectDirect(source.Get(), encoder.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(encoder.Get(), sink.Get()), S_OK);

    // The output type: the KSCR subtype and the 100-byte format block.
    const CMediaType mt = sink->ConnectedType();
    EXPECT_EQ(*mt.Type(), MEDIATYPE_Video);
    EXPECT_EQ(*mt.Subtype(), MEDIASUBTYPE_KSCR);
    EXPECT_EQ(*mt.FormatType(), FORMAT_VideoInfo);
    // This is the 88-byte VIDEOINFOHEADER plus the 12-byte tail. It is asserted because the tail
    // is read from offset 88 further down.
    ASSERT_EQ(mt.FormatLength(), 100u);
    EXPECT_TRUE(mt.IsFixedSize());
    EXPECT_TRUE(mt.IsTemporalCompressed());
    // For this geometry that is 4560 + 28 = 4588 bytes.
    EXPECT_EQ(mt.GetSampleSize(), m_pictures.ImageSize() + 28);
    const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format());
    EXPECT_EQ(vih->AvgTimePerFrame, 333333);
    // The bitmap header counts the tail as part of itself: 40 + 12 = 52.
    EXPECT_EQ(vih->bmiHeader.biSize, 52u);
    EXPECT_EQ(vih->bmiHeader.biWidth, kWidth);
    EXPECT_EQ(vih->bmiHeader.biHeight, kHeight);
    EXPECT_EQ(vih->bmiHeader.biPlanes, 1);
    EXPECT_EQ(vih->bmiHeader.biBitCount, 24);
    EXPECT_EQ(vih->bmiHeader.biCompression, kScrFourCC);
    EXPECT_EQ(vih->bmiHeader.biSizeImage, m_pictures.ImageSize());
    SCR_FORMAT_TAIL tail;
    // The tail is copied out instead of being read through a cast pointer, so the access does not
    // depend on the alignment of the format block.
    std::memcpy(&tail, mt.Format() + 88, sizeof tail);
    EXPECT_EQ(std::memcmp(tail.tag, "Kova", 4), 0);
    EXPECT_EQ(tail.length, 12u);
    EXPECT_EQ(tail.version, 1u);

    EXPECT_EQ(graph.RunToCompletion(10000), S_OK);
    // The spacing passed here has to be the one given to Encoder above.
    const std::vector<TestSample> expected = CodecFrames(m_pictures, input, 2);
    const std::vector<TestSample> samples = sink->Samples();
    ASSERT_EQ(samples.size(), expected.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        EXPECT_EQ(samples[i].data, expected[i].data) << i;
        // The spacing counts the difference frames between two key frames: with 2, samples 0, 3, 6
        // and 9 are key frames.
        EXPECT_EQ(samples[i].sync, i % 3 == 0) << i;
    }
}

// A sample shorter than the connected picture is not read past: it travels
// as an empty frame that is no sync point, and the next frame is coded
// against the last one that was coded.
TEST_F(ScrFilterGraph, EncoderDeliversAShortSampleEmpty)
{
    CTestGraph graph;
    std::vector<TestSample> input = PictureSamples(m_pictures, 3);
    // Half of 4560 bytes leaves 2280, well below one picture.
    input[1].data.resize(input[1].data.size() / 2);
    const ComPtr<CTestPushSource> source = AdoptReference(CTestPushSource::Create(
        PlanOfSamples(RgbVideoType(kWidth, kHeight, 24, MEDIASUBTYPE_RGB24), input, kScrFrameTime)));
    // With spacing 0 the test expects no further key frame after the first, so sample 2 has to be
    // a difference frame.
    const ComPtr<IBaseFilter> encoder = Encoder(0);
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_KSCR));
    graph.Add(source.Get(), L"Source");
    graph.Add(encoder.Get(), L"Encoder");
    graph.Add(sink.Get(), L"Sink");
    ASSERT_EQ(graph.ConnectDirect(source.Get(), encoder.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(encoder.Get(), sink.Get()), S_OK);
    EXPECT_EQ(graph.RunToCompletion(10000), S_OK);
    const std::vector<TestSample> samples = sink->Samples();
    // The short sample still has to arrive, empty, and not be dropped from the stream.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_TRUE(samples[0].sync);
    EXPECT_TRUE(samples[1].data.empty());
    EXPECT_FALSE(samples[1].sync);
    EXPECT_FALSE(samples[2].sync);

    // One decoder takes samples 0 and 2 and passes over the empty one. Picture 2 can only come out
    // exactly if the encoder coded it against picture 0, not against the short sample.
    CScrCodec decoder;
    ASSERT_EQ(decoder.ScrInitDecoder(kWidth, kHeight, 24), SCR_OK);
    std::vector<uint8_t> picture(m_pictures.ImageSize());
    ASSERT_EQ(decoder.ScrDecode(reinterpret_cast<const SCR_FRAME*>(samples[0].data.data()), picture.data(),
                                static_cast<uint32_t>(samples[0].data.size()), SCR_DECODE_KEYFRAME),
              SCR_DECODE_OK);
    ASSERT_EQ(decoder.ScrDecode(reinterpret_cast<const SCR_FRAME*>(samples[2].data.data()), picture.data(),
                                static_cast<uint32_t>(samples[2].data.size()), 0),
              SCR_DECODE_OK);
    EXPECT_EQ(picture, m_pictures.Frame(2));
}
