// The encoder and decoder modules in real platform filter graphs with the test source and sink.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "ComPtr.h"
#include "KqelMediaType.h"
#include "QelCodec.h"
#include "QelFrameHeader.h"
#include "QelParams.h"
#include "QelResult.h"
#include "SpeechTestSupport.h"
#include "Tamrin.h"
#include "TamrinGuids.h"
#include "Ulvade.h"

namespace {

// 512 samples at 44.1 kHz in 100-ns units, truncated.
const REFERENCE_TIME kBlock44k = 116099;

// Gives each test a new graph holding source, encoder, decoder and sink, all still unconnected. A
// test sets the stream, links just the filters it needs and runs the graph; the others stay in it
// without connections. Tests that loop over cases call TearDown and SetUp themselves to get the
// same fresh state for each case.
class SpeechGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_encoderModule.Loaded() && m_decoderModule.Loaded());
        // Every test starts from the encoder's default settings.
        HKEY hkey = NULL;
        // The encoder stores its settings when it is released, so values put by an earlier test
        // would be loaded by the encoder created below. The parent key is opened because
        // RegDeleteTreeW removes a named subkey with all it contains; if the parent is missing
        // there is nothing to delete.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs", 0, KEY_WRITE,
                          &hkey) == ERROR_SUCCESS)
        {
            RegDeleteTreeW(hkey, L"ULVADEX");
            RegCloseKey(hkey);
        }
        ASSERT_EQ(S_OK, m_encoderModule.Create(CLSID_QelEncoder, IID_IBaseFilter,
                                               reinterpret_cast<void**>(m_encoder.Receive())));
        ASSERT_EQ(S_OK, m_decoderModule.Create(CLSID_QelDecoder, IID_IBaseFilter,
                                               reinterpret_cast<void**>(m_decoder.Receive())));
        ASSERT_EQ(S_OK, m_encoder->QueryInterface(IID_IQelEncoderDisp, reinterpret_cast<void**>(m_settings.Receive())));
        m_graph.reset(new CTestGraph);
        // Both come with a reference for the caller.
        *m_source.Receive() = CTestPushSource::Create();
        *m_sink.Receive() = CTestRecordingSink::Create(MEDIATYPE_Audio);
        ASSERT_TRUE(m_source && m_sink);
        ASSERT_EQ(S_OK, m_graph->Add(m_source.Get(), L"Source"));
        ASSERT_EQ(S_OK, m_graph->Add(m_encoder.Get(), L"Encoder"));
        ASSERT_EQ(S_OK, m_graph->Add(m_decoder.Get(), L"Decoder"));
        ASSERT_EQ(S_OK, m_graph->Add(m_sink.Get(), L"Sink"));
    }

    void TearDown() override
    {
        // The graph goes first, while the fixture's own references still hold the filters, and the
        // filters follow.
        m_graph.reset();
        m_settings.Reset();
        m_source.Reset();
        m_sink.Reset();
        m_encoder.Reset();
        m_decoder.Reset();
    }

    // Connects the output of the first filter to the input of the second.
    HRESULT Link(IBaseFilter* pUp, IBaseFilter* pDown) { return m_graph->ConnectDirect(pUp, pDown); }

    // The source's stream: buffers of one type, buffer i stamped i x duration, seekable.
    void SetStream(const CMediaType& mt, const std::vector<std::vector<BYTE>>& buffers, REFERENCE_TIME duration,
                   int seekLead = 0)
    {
        TestStreamPlan plan = PlanOfSamples(mt, AsSamples(buffers), duration);
        plan.seekable = true;
        plan.seekLead = seekLead;
        m_source->SetPlan(plan);
    }

    void SetPcm(const std::vector<BYTE>& pcm, DWORD rate, WORD bits, size_t samplesPerBuffer)
    {
        // PcmType gets one channel, so a sample is bits / 8 bytes. With 300 samples of 16 bits at
        // 44100 Hz a buffer has 600 bytes and lasts 68027 units, the fraction being cut off.
        const size_t bytes = samplesPerBuffer * bits / 8;
        SetStream(PcmType(1, rate, bits), Chunks(pcm, bytes),
                  static_cast<REFERENCE_TIME>(samplesPerBuffer * 10000000.0 / rate));
    }

    // Runs until the graph completes (at most 15 s) and stops it.
    bool RunToCompletion() { return m_graph->RunToCompletion(15000) == S_OK; }

    // Declaration order matters here: members are destroyed from the last to the first, so
    // interface pointers go before the modules that supplied the filters, and the COM apartment
    // goes last.
    ComApartment m_com;
    FilterModule m_encoderModule{KOVA_ULVADE_PATH};
    FilterModule m_decoderModule{KOVA_TAMRIN_PATH};
    std::unique_ptr<CTestGraph> m_graph;
    ComPtr<IBaseFilter> m_encoder;
    ComPtr<IBaseFilter> m_decoder;
    ComPtr<IQelEncoderDisp> m_settings;
    ComPtr<CTestPushSource> m_source;
    ComPtr<CTestRecordingSink> m_sink;
};

TEST_F(SpeechGraphTest, PcmThroughEncoderAndDecoderComesBackWithTheLengthAndQualityOfTheBudget)
{
    struct Case
    {
        LONG bitPerSec;
        double minSnrDb;
    };
    // The cases must stay in rising order of bit rate, because each has to beat the ratio of the
    // one before. At 44100 samples per second, 176400 bits per second is 4 bits per sample, while
    // 32000 is about 0.73.
    const Case cases[] = {{32000, 3.0}, {176400, 12.0}};
    // Low enough that the first case passes the comparison with its predecessor.
    double previousSnr = -1000.0;
    const std::vector<double> signal = SpeechLikeSignal(44100, 44100, 8000.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bitPerSec);
        // The fixture's SetUp has already run for the first case. Rebuilding everything gives each
        // rate a new encoder with default settings and a sink without the samples of the previous
        // run.
        SpeechGraphTest::TearDown();
        SpeechGraphTest::SetUp();
        ASSERT_EQ(S_OK, m_settings->put_BitPerSec(c.bitPerSec));
        // 300 samples per buffer do not divide the block of 512, so the encoder has to assemble
        // blocks across buffer borders: the first block ends 212 samples into the second buffer.
        SetPcm(ToPcm(signal, 16), 44100, 16, 300);
        ASSERT_EQ(S_OK, Link(m_source.Get(), m_encoder.Get()));
        ASSERT_EQ(S_OK, Link(m_encoder.Get(), m_decoder.Get()));
        ASSERT_EQ(S_OK, Link(m_decoder.Get(), m_sink.Get()));
        ASSERT_TRUE(RunToCompletion());

        // 44100 samples make 86 whole blocks and a padded 87th.
        const std::vector<TestSample> samples = m_sink->Samples();
        // 86 blocks hold 44032 samples; the last 68 go into the padded block, which comes out at
        // full length like the others.
        ASSERT_EQ(87u, samples.size());
        for (size_t k = 0; k < samples.size(); k++)
        {
            EXPECT_EQ(1024u, samples[k].data.size());
            // The decoder's times are whole multiples of the truncated block length, so each stop
            // equals the next start. The encoder's stamps differ: they are truncated after
            // multiplying, so block 2 starts at 232199 there and at 232198 here.
            EXPECT_EQ(REFERENCE_TIME(k) * kBlock44k, samples[k].start);
            EXPECT_EQ(REFERENCE_TIME(k + 1) * kBlock44k, samples[k].stop);
        }
        const double snr = SnrDb(signal, FromPcm(JoinedData(m_sink->Samples()), 16));
        EXPECT_GT(snr, c.minSnrDb);
        EXPECT_GT(snr, previousSnr);
        previousSnr = snr;
    }
}

TEST_F(SpeechGraphTest, EncoderOffersTheKqelTypeAndStampsFramesByBlockCount)
{
    SetPcm(ToPcm(SpeechLikeSignal(5000, 44100, 3000.0), 16), 44100, 16, 300);
    ASSERT_EQ(S_OK, Link(m_source.Get(), m_encoder.Get()));
    ASSERT_EQ(S_OK, Link(m_encoder.Get(), m_sink.Get()));

    const CMediaType mt = m_sink->ConnectedType();
    EXPECT_TRUE(IsKqelMediaType(mt));
    EXPECT_TRUE(mt.IsFixedSize());
    // 4000 is the default rate of 32000 bits per second divided by 8. The same number is expected
    // as the sample size and as the average bytes per second.
    EXPECT_EQ(4000u, mt.GetSampleSize());
    EXPECT_FALSE(mt.IsTemporalCompressed());
    // The length is asserted, not just expected, because the memcpy below reads a whole
    // QEL_FORMAT_BLOCK from the buffer.
    ASSERT_EQ(124u, mt.FormatLength());
    QEL_FORMAT_BLOCK format;
    std::memcpy(&format, mt.Format(), sizeof(format));
    EXPECT_EQ(0x514B, format.wFormatTag);
    EXPECT_EQ(1, format.nChannels);
    EXPECT_EQ(44100u, format.nSamplesPerSec);
    EXPECT_EQ(4000u, format.nAvgBytesPerSec);
    EXPECT_EQ(1, format.nBlockAlign);
    EXPECT_EQ(0, format.wBitsPerSample);
    // cbSize counts the parameter block alone, not the whole 124 bytes.
    EXPECT_EQ(104, format.cbSize);
    const QEL_CODEC_PARAMS expected = QelBuildCodecParams(1, 44100, 16, 2, 512, 1000);
    // Compared byte for byte, so a difference in any field of the parameter block fails the test,
    // not just in those passed to the builder.
    EXPECT_EQ(0, std::memcmp(&expected, &format.params, sizeof(expected)));

    ASSERT_TRUE(RunToCompletion());
    // 5000 samples: 9 whole blocks and a padded 10th, each one frame in one sample.
    const std::vector<TestSample> frames = m_sink->Samples();
    ASSERT_EQ(10u, frames.size());
    // Literal values for the first three frames, independent of the formula used in the loop.
    // Block 2 begins at 1024 samples, or 232199.5 units, cut to 232199; adding up truncated block
    // lengths would give 232198 and drift further with every block.
    const REFERENCE_TIME starts[] = {0, 116099, 232199};
    for (size_t k = 0; k < frames.size(); k++)
    {
        SCOPED_TRACE(k);
        QelFrameInfo info;
        ASSERT_TRUE(QelCheckFrameHeader(frames[k].data.data(), frames[k].data.size(), &info));
        // Numbers in the frame headers start at 0 and rise by one per frame.
        EXPECT_EQ(k, info.blockNumber);
        // The budget is 32000 x 512 / 44100 / 8 = 46 bytes per frame.
        EXPECT_LE(frames[k].data.size(), 46u + kQelFrameHeaderSize);
        EXPECT_TRUE(frames[k].sync);
        EXPECT_EQ(static_cast<REFERENCE_TIME>(k * 512 * (10000000.0 / 44100)), frames[k].start);
        if (k < 3)
        {
            EXPECT_EQ(starts[k], frames[k].start);
        }
    }
}

TEST_F(SpeechGraphTest, HeldSamplesAreCodedPaddedWithSilenceAtTheEndOfTheStream)
{
    // Three samples of 300 8-bit samples: one block during the second, the 388 held samples
    // padded to a second block at the end of the stream.
    const std::vector<double> tone = SpeechLikeSignal(900, 8000, 12.0);
    SetPcm(ToPcm(tone, 8), 8000, 8, 300);
    // At 8000 samples per second this is 8 bits per sample, or 512 bytes for a block of 512
    // samples, as much as the PCM itself. The budget is therefore generous and coding noise should
    // hardly disturb the padding measured below.
    ASSERT_EQ(S_OK, m_settings->put_BitPerSec(64000));
    ASSERT_EQ(S_OK, Link(m_source.Get(), m_encoder.Get()));
    ASSERT_EQ(S_OK, Link(m_encoder.Get(), m_decoder.Get()));
    ASSERT_EQ(S_OK, Link(m_decoder.Get(), m_sink.Get()));
    ASSERT_TRUE(RunToCompletion());

    const std::vector<TestSample> blocks = m_sink->Samples();
    ASSERT_EQ(2u, blocks.size());
    ASSERT_EQ(512u, blocks[1].data.size());
    // The padding decodes to silence (128), not to the bottom of the scale.
    double deviation = 0.0;
    // 900 samples less the first block of 512 leave 388, so indices 388 to 511 are the 124 padded
    // samples. The bound is on their mean distance from 128, since a lossy codec need not return
    // the exact value. Padding with zero bytes would put the mean near 128 and fail.
    for (size_t i = 388; i < 512; i++)
    {
        deviation += std::abs(double(blocks[1].data[i]) - 128.0);
    }
    EXPECT_LT(deviation / 124, 8.0);
}

TEST_F(SpeechGraphTest, EncoderRefusesInputItCannotCode)
{
    struct Case
    {
        const char* what;
        CMediaType mt;
        bool accepted;
    };
    CMediaType shortFormat = PcmType(1, 8000, 16);
    shortFormat.SetFormat(shortFormat.Format(), 10);
    CMediaType wave = PcmType(1, 22050, 8);
    // Just the subtype changes; the format block stays the one PcmType built.
    wave.SetSubtype(&MEDIASUBTYPE_WAVE);
    CMediaType video = PcmType(1, 8000, 16);
    video.SetType(&MEDIATYPE_Video);
    const Case cases[] = {
        {"mono 16-bit 44.1 kHz", PcmType(1, 44100, 16), true},
        {"mono 8-bit 8 kHz", PcmType(1, 8000, 8), true},
        {"WAVE subtype", wave, true},
        {"stereo", PcmType(2, 44100, 16), false},
        {"24-bit", PcmType(1, 44100, 24), false},
        {"above the highest rate", PcmType(1, 48000, 16), false},
        {"no samples per second", PcmType(1, 0, 16), false},
        {"format block too short", shortFormat, false},
        {"not audio", video, false},
    };
    ComPtr<IPin> in;
    *in.Receive() = FindPin(m_encoder.Get(), L"In");
    ASSERT_TRUE(in);
    for (const Case& c : cases)
    {
        // A refused type is answered with S_FALSE, which is also a success code, so the exact
        // value is compared.
        EXPECT_EQ(c.accepted ? S_OK : S_FALSE, in->QueryAccept(&c.mt)) << c.what;
    }
    // The highest rate is a setting.
    ASSERT_EQ(S_OK, m_settings->put_SamplingFreq(48000));
    const CMediaType rate48k = PcmType(1, 48000, 16);
    EXPECT_EQ(S_OK, in->QueryAccept(&rate48k));
}

// Builds a valid type at 22050 Hz with blocks of 256 samples, after letting the callback alter the
// format block. The callback is a plain function pointer, so a lambda passed here cannot capture
// anything. A length below the size of the structure cuts the block short; a larger one would read
// past its end.
CMediaType KqelType(void (*change)(QEL_FORMAT_BLOCK&), ULONG length = sizeof(QEL_FORMAT_BLOCK))
{
    QEL_FORMAT_BLOCK format = QelBuildFormatBlock(QelBuildCodecParams(1, 22050, 16, 2, 256, 1000), 16000);
    change(format);
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Audio);
    mt.SetSubtype(&MEDIASUBTYPE_KQEL);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    mt.SetFormat(reinterpret_cast<const BYTE*>(&format), length);
    return mt;
}

TEST_F(SpeechGraphTest, DecoderRefusesParameterBlocksTheCodecCannotRun)
{
    struct Case
    {
        const char* what;
        CMediaType mt;
        bool accepted;
    };
    // The first row shows that the unchanged block is accepted. Every other row spoils one thing
    // in it, so a wrong answer points to one check. The channel row alters the wave format part
    // alone, and the row without a sample rate alters the parameters alone, so the decoder has to
    // look at both.
    const Case cases[] = {
        {"valid", KqelType([](QEL_FORMAT_BLOCK&) {}), true},
        {"format block of 123 bytes", KqelType([](QEL_FORMAT_BLOCK&) {}, 123), false},
        {"two channels", KqelType([](QEL_FORMAT_BLOCK& f) { f.nChannels = 2; }), false},
        {"size field 103", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.uSize = 103; }), false},
        {"24 bits per sample", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.uBitsPerSample = 24; }), false},
        {"block size 100", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.BlockSize = 100; }), false},
        {"block size 0", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.BlockSize = 0; }), false},
        {"4 wavelet levels", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.uWaveletLevels = 4; }), false},
        {"zero band weight", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.fBandWeight[3] = 0.0f; }), false},
        {"infinite low band weight",
         KqelType([](QEL_FORMAT_BLOCK& f) { f.params.fLowBandWeight = std::numeric_limits<float>::infinity(); }),
         false},
        {"no samples per second", KqelType([](QEL_FORMAT_BLOCK& f) { f.params.uSamplesPerSec = 0; }), false},
    };
    ComPtr<IPin> in;
    *in.Receive() = FindPin(m_decoder.Get(), L"In");
    ASSERT_TRUE(in);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.accepted ? S_OK : S_FALSE, in->QueryAccept(&c.mt)) << c.what;
    }
}

// Frames of block numbers 0..n-1 coded from a test signal at 44.1 kHz, 16 bits, 512 samples.
struct CodedStream
{
    QEL_CODEC_PARAMS params;
    std::vector<std::vector<BYTE>> frames;
};

// Codes the blocks directly with the codec, without the encoder filter, so that the decoder tests
// know the exact bytes of every frame and can compare or damage them.
CodedStream CodeStream(size_t blocks)
{
    CodedStream s;
    s.params = QelBuildCodecParams(1, 44100, 16, 2, 512, 1000);
    const std::vector<BYTE> pcm = ToPcm(SpeechLikeSignal(blocks * 512, 44100, 6000.0), 16);
    for (size_t k = 0; k < blocks; k++)
    {
        std::vector<BYTE> frame(4096);
        // A block of 512 samples of 16 bits is 1024 bytes, so block k starts at byte k * 1024. The
        // frame gets 4096 bytes of room and is then cut to the length the encoder returns.
        const uint32_t length = QelEncodeBlock(s.params, frame.data(), frame.size(), pcm.data() + k * 1024, 1024, 0,
                                               static_cast<uint32_t>(k));
        frame.resize(length);
        s.frames.push_back(frame);
    }
    return s;
}

TEST_F(SpeechGraphTest, SeekingThroughTheDecoderCountsOutputTimesFromTheSeekPoint)
{
    struct Case
    {
        LONG lead;              // blocks the source lands after the seek point
        size_t firstBlock;      // the first block delivered after the seek
        REFERENCE_TIME rebased; // time of the frame after it
    };
    // Seek to block 10: landing on it, the next frame is at most one block after the seek
    // point and counts from 0; landing 5 blocks later, the next frame is 6 blocks after it.
    const Case cases[] = {{0, 10, 0}, {5, 15, 6 * kBlock44k}};
    const CodedStream stream = CodeStream(30);
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Audio);
    mt.SetSubtype(&MEDIASUBTYPE_KQEL);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    const QEL_FORMAT_BLOCK format = QelBuildFormatBlock(stream.params, 32000);
    mt.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lead);
        SpeechGraphTest::TearDown();
        SpeechGraphTest::SetUp();
        // Buffer i carries block i and is stamped i * kBlock44k, which ties seek positions to
        // block numbers.
        SetStream(mt, stream.frames, kBlock44k, c.lead);
        ASSERT_EQ(S_OK, Link(m_source.Get(), m_decoder.Get()));
        ASSERT_EQ(S_OK, Link(m_decoder.Get(), m_sink.Get()));

        ComPtr<IMediaSeeking> seeking;
        ASSERT_EQ(S_OK,
                  m_graph->Graph()->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking.Receive())));
        // 10 blocks are 1160990 units, exactly the stamp of buffer 10. The seek is made on the
        // stopped graph, before any data flows.
        LONGLONG position = 10 * kBlock44k;
        EXPECT_HRESULT_SUCCEEDED(
            seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning));
        // The position must reach the source unchanged, having passed upstream through the sink
        // and the decoder.
        EXPECT_EQ(10 * kBlock44k, m_source->LastSeekPosition());
        ASSERT_TRUE(RunToCompletion());

        const std::vector<TestSample> out = m_sink->Samples();
        // Landing on block 10 leaves 20 of the 30 frames, landing on block 15 leaves 15.
        ASSERT_EQ(30 - c.firstBlock, out.size());
        // The frame marked as a discontinuity keeps the old count; the next one starts the new.
        EXPECT_TRUE(out[0].discontinuity);
        EXPECT_EQ(REFERENCE_TIME(c.firstBlock) * kBlock44k, out[0].start);
        for (size_t i = 1; i < out.size(); i++)
        {
            SCOPED_TRACE(i);
            EXPECT_FALSE(out[i].discontinuity);
            // With a lead of 5, output 0 is block 15 and starts at 15 blocks, output 1 is block 16
            // and starts at 6 blocks, output 2 at 7. With no lead, output 0 starts at 10 blocks
            // and output 1 at 0.
            EXPECT_EQ(c.rebased + REFERENCE_TIME(i - 1) * kBlock44k, out[i].start);
            EXPECT_EQ(c.rebased + REFERENCE_TIME(i) * kBlock44k, out[i].stop);
        }
        // Each output is its own block, decoded.
        for (size_t i = 0; i < out.size(); i++)
        {
            const std::vector<BYTE>& frame = stream.frames[c.firstBlock + i];
            std::vector<BYTE> pcm(1024);
            // The filter's output must equal what the codec itself gives for the same frame. As
            // the frames are taken in order from firstBlock, this also catches a block that was
            // skipped or delivered twice.
            ASSERT_EQ(QEL_OK,
                      QelDecodeBlock(stream.params, pcm.data(), pcm.size(), frame.data() + 8, frame.size() - 8));
            EXPECT_EQ(pcm, out[i].data) << i;
        }
    }
}

TEST_F(SpeechGraphTest, DecoderDropsFramesThatDoNotMatchTheirSample)
{
    CodedStream stream = CodeStream(6);
    // Frames 1 to 4 are each damaged in a different way, while 0 and 5 stay whole. The source
    // still sends all six, so the decoder must drop four of them without ending the stream.
    stream.frames[1].push_back(0);                        // one byte more than its length field
    stream.frames[2].resize(9);                           // shorter than the header
    stream.frames[3][0] = 0x00;                           // no marker
    stream.frames[4].resize(stream.frames[4].size() - 1); // one byte less
    CMediaType mt = KqelType([](QEL_FORMAT_BLOCK&) {});
    const QEL_FORMAT_BLOCK format = QelBuildFormatBlock(stream.params, 32000);
    // Replaces the format block made by KqelType, which describes 256-sample blocks at 22050 Hz,
    // with the one that matches these frames.
    mt.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    SetStream(mt, stream.frames, kBlock44k);
    ASSERT_EQ(S_OK, Link(m_source.Get(), m_decoder.Get()));
    ASSERT_EQ(S_OK, Link(m_decoder.Get(), m_sink.Get()));
    ASSERT_TRUE(RunToCompletion());
    const std::vector<TestSample> out = m_sink->Samples();
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(0, out[0].start);
    // The last frame keeps its own place in the stream, 5 * 116099 = 580495. Counting just the
    // delivered outputs would have put it at 116099.
    EXPECT_EQ(5 * kBlock44k, out[1].start);
}

TEST_F(SpeechGraphTest, OnlyTheBitRateChangesWhileTheGraphIsActiveAndBlockSettingsReconnectTheOutput)
{
    SetPcm(ToPcm(SpeechLikeSignal(2000, 22050, 3000.0), 16), 22050, 16, 500);
    ASSERT_EQ(S_OK, Link(m_source.Get(), m_encoder.Get()));
    ASSERT_EQ(S_OK, Link(m_encoder.Get(), m_sink.Get()));
    ComPtr<IAudioInputFormat> inputFormat;
    ASSERT_EQ(S_OK, m_encoder->QueryInterface(IID_IAudioInputFormat, reinterpret_cast<void**>(inputFormat.Receive())));
    // Starting values that differ from the expected answers, so a call that returns S_OK without
    // writing is noticed.
    LONG stopped = -1, bits = 0, rate = 0;
    ASSERT_EQ(S_OK, inputFormat->GetInputFormat(&stopped, &bits, &rate));
    EXPECT_EQ(1, stopped);
    EXPECT_EQ(16, bits);
    EXPECT_EQ(22050, rate);
    EXPECT_EQ(E_POINTER, inputFormat->GetInputFormat(NULL, &bits, &rate));

    // Pause may return S_FALSE while the change of state is still under way, so any success code
    // is accepted.
    ASSERT_HRESULT_SUCCEEDED(m_graph->Pause());
    ASSERT_EQ(S_OK, inputFormat->GetInputFormat(&stopped, &bits, &rate));
    EXPECT_EQ(0, stopped);
    // S_FALSE tells that the setting was refused because the graph is active. The getter below
    // confirms this for the block size, which still has its default of 512.
    EXPECT_EQ(S_FALSE, m_settings->put_BlockSize(256));
    EXPECT_EQ(S_FALSE, m_settings->put_MaxSilentPower(5));
    EXPECT_EQ(S_FALSE, m_settings->put_Quantizer(2));
    EXPECT_EQ(S_FALSE, m_settings->put_SamplingFreq(8000));
    EXPECT_EQ(S_OK, m_settings->put_BitPerSec(20000));
    LONG value = 0;
    EXPECT_EQ(S_OK, m_settings->get_BlockSize(&value));
    EXPECT_EQ(512, value);
    EXPECT_EQ(S_OK, m_settings->get_BitPerSec(&value));
    EXPECT_EQ(20000, value);
    EXPECT_EQ(E_POINTER, m_settings->get_BitPerSec(NULL));
    ASSERT_HRESULT_SUCCEEDED(m_graph->Stop());

    // Stopped, a new block size reaches the downstream filter in a new parameter block.
    EXPECT_EQ(S_OK, m_settings->put_BlockSize(256));
    // The type is read again from the sink, which sees the new block size just if the encoder's
    // output was connected anew.
    const CMediaType mt = m_sink->ConnectedType();
    ASSERT_EQ(124u, mt.FormatLength());
    QEL_FORMAT_BLOCK format;
    std::memcpy(&format, mt.Format(), sizeof(format));
    EXPECT_EQ(256u, format.params.BlockSize);
    // 20000 bits per second divided by 8: the rate set during the pause also appears in the new
    // type.
    EXPECT_EQ(2500u, format.nAvgBytesPerSec);
}

} // namespace
