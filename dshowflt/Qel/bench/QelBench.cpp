// Encode and decode speed of the speech codec core on speech-like mono input, as multiples of
// real time on one core (counter "x_realtime": seconds of audio per second of work).
#include "QelCodec.h"
#include "QelEncoderOptions.h"
#include "QelFrameHeader.h"
#include "QelParams.h"
#include "QelTestSignals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Length of the test audio; the x_realtime counters multiply by it, so signal and result stay in
// step.
constexpr uint32_t kSeconds = 4;

// One prepared input for both benchmarks: the PCM feeds Encode, and the frames coded from it, one
// per whole block and in order, feed Decode.
struct Stream
{
    QEL_CODEC_PARAMS params;
    uint32_t budget;
    std::vector<uint8_t> pcm;
    std::vector<std::vector<uint8_t>> frames;
};

// kSeconds of 16-bit speech-like audio at the rate, with the default settings' budget.
Stream MakeStream(uint32_t rate)
{
    Stream s;
    const QEL_ENCODER_OPTIONS options = QelDefaultEncoderOptions();
    s.params = QelBuildCodecParams(1, rate, 16, 2, options.BlockSize, options.MaxSilentPower);
    s.budget = QelFrameBudget(options.BitPerSec, options.BlockSize, rate);
    // At 8000 Hz this asks for 32000 samples.
    s.pcm = QelTestSignals::ToPcm(QelTestSignals::SpeechLike(rate * kSeconds, rate, 11), 16);
    const uint32_t blockBytes = QelPcmBlockBytes(s.params);
    // Stops before a tail shorter than a block, since the encoder is given whole blocks. Encode
    // below uses the same bound and so codes the same blocks.
    for (size_t at = 0; at + blockBytes <= s.pcm.size(); at += blockBytes)
    {
        std::vector<uint8_t> frame(4096);
        // The encoder's return value becomes the frame's length, trimming the 4096-byte work
        // buffer to what was written.
        frame.resize(QelEncodeBlock(s.params, frame.data(), frame.size(), s.pcm.data() + at, blockBytes, s.budget, 0));
        s.frames.push_back(frame);
    }
    return s;
}

void Encode(benchmark::State& state)
{
    // Preparing the stream, including its first encoding, happens before the timed loop and does
    // not count.
    const Stream s = MakeStream(static_cast<uint32_t>(state.range(0)));
    const uint32_t blockBytes = QelPcmBlockBytes(s.params);
    std::vector<uint8_t> frame(4096);
    for (auto _ : state)
    {
        for (size_t at = 0; at + blockBytes <= s.pcm.size(); at += blockBytes)
        {
            // Output goes to one reused buffer, so no allocation is timed; DoNotOptimize keeps the
            // otherwise unused result from being optimized away.
            benchmark::DoNotOptimize(
                QelEncodeBlock(s.params, frame.data(), frame.size(), s.pcm.data() + at, blockBytes, s.budget, 0));
        }
    }
    // kIsRate divides by the measured time: 100 iterations of 4 seconds of audio done in 2 seconds
    // give 200.
    state.counters["x_realtime"] =
        benchmark::Counter(double(kSeconds) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["budget"] = s.budget;
}

void Decode(benchmark::State& state)
{
    const Stream s = MakeStream(static_cast<uint32_t>(state.range(0)));
    std::vector<uint8_t> pcm(QelPcmBlockBytes(s.params));
    for (auto _ : state)
    {
        for (const std::vector<uint8_t>& frame : s.frames)
        {
            // Header parsing is part of the timed work, because it finds the payload that the
            // decoder is given.
            QelFrameInfo info;
            QelCheckFrameHeader(frame.data(), frame.size(), &info);
            benchmark::DoNotOptimize(
                QelDecodeBlock(s.params, pcm.data(), pcm.size(), info.payload, info.payloadLength));
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(double(kSeconds) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

// The argument is the sampling rate, which the benchmarks read as state.range(0).
BENCHMARK(Encode)->Arg(8000)->Arg(22050)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Arg(8000)->Arg(22050)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
