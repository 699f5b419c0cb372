// Encoder and decoder speed on 1920x1080 screen sequences. Frames per second
// is items_per_second, picture data is bytes_per_second; bytes_per_frame is
// the mean coded size. BM_MemcmpFloor is a plain memcmp of two frames, the
// floor for an unchanged frame.
#include "ScrBenchScenes.h"
#include "ScrCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
// Number of frames coded ahead for the decoder benchmark to replay.
constexpr int kDecodedFrames = 60;

void BM_MemcmpFloor(benchmark::State& state)
{
    const CScrBenchScene scene(CScrBenchScene::Unchanged, kWidth, kHeight);
    // A second buffer with equal content makes memcmp go through the whole picture, since it finds
    // no difference to stop at.
    const std::vector<uint8_t> copy(scene.Picture(), scene.Picture() + scene.ImageSize());
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memcmp(scene.Picture(), copy.data(), copy.size()));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t{scene.ImageSize()});
}

// The first picture is coded before the loop, so the timed calls measure the frames that follow a
// key frame, not the start of a sequence.
void BM_Encode(benchmark::State& state)
{
    CScrBenchScene scene(static_cast<CScrBenchScene::Kind>(state.range(0)), kWidth, kHeight);
    CScrCodec codec;
    codec.ScrInitEncoder(kWidth, kHeight, 24);
    codec.ScrStartEncoding();
    std::vector<uint8_t> output(scene.ImageSize());
    uint32_t length = 0;
    int key = 0;
    codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
    int64_t coded = 0;
    for (auto _ : state)
    {
        // Painting the next picture can cost more than coding it, so it is kept out of the
        // measured time.
        state.PauseTiming();
        scene.Advance();
        state.ResumeTiming();
        // Only 1 means that a frame was coded. Any other result counts as zero bytes; otherwise a
        // length left from an earlier frame could be added again.
        if (codec.ScrEncode(scene.Picture(), output.data(), &length, &key) != 1)
            length = 0;
        coded += length;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t{scene.ImageSize()});
    state.counters["bytes_per_frame"] = static_cast<double>(coded) / static_cast<double>(state.iterations());
}

// Encodes a short sequence up front and times only its decoding, so neither the painting nor the
// encoder is in the result.
void BM_Decode(benchmark::State& state)
{
    CScrBenchScene scene(static_cast<CScrBenchScene::Kind>(state.range(0)), kWidth, kHeight);
    CScrCodec encoder;
    encoder.ScrInitEncoder(kWidth, kHeight, 24);
    encoder.ScrStartEncoding();
    std::vector<uint8_t> output(scene.ImageSize());
    std::vector<std::vector<uint8_t>> frames;
    uint32_t length = 0;
    int key = 0;
    encoder.ScrEncode(scene.Picture(), output.data(), &length, &key);
    // Copied out because the next call of the encoder writes into the same buffer.
    const std::vector<uint8_t> keyFrame(output.begin(), output.begin() + length);
    for (int i = 0; i < kDecodedFrames; ++i)
    {
        scene.Advance();
        // Frames that could not be coded are left out, so there may be fewer than 60, or none at
        // all.
        if (encoder.ScrEncode(scene.Picture(), output.data(), &length, &key) == 1)
            frames.emplace_back(output.begin(), output.begin() + length);
    }
    // The key frame is decoded once, untimed, to give the later frames a picture to build on. The
    // output buffer can take the decoded pictures now, as the coded frames have their own copies.
    CScrCodec decoder;
    decoder.ScrInitDecoder(kWidth, kHeight, 24);
    decoder.ScrDecode(reinterpret_cast<const SCR_FRAME*>(keyFrame.data()), output.data(),
                      static_cast<uint32_t>(keyFrame.size()), SCR_DECODE_KEYFRAME);
    if (frames.empty())
    {
        // Full-screen noise never fits in the picture's size, so nothing is coded.
        state.SkipWithError("no frame of this sequence could be coded");
        return;
    }
    size_t next = 0;
    int64_t coded = 0;
    for (auto _ : state)
    {
        // Starts over after the last frame without decoding the key frame again; the loop is there
        // for the time, and the resulting picture is not checked.
        const std::vector<uint8_t>& frame = frames[next++ % frames.size()];
        decoder.ScrDecode(reinterpret_cast<const SCR_FRAME*>(frame.data()), output.data(),
                          static_cast<uint32_t>(frame.size()), 0);
        coded += static_cast<int64_t>(frame.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t{scene.ImageSize()});
    state.counters["bytes_per_frame"] = static_cast<double>(coded) / static_cast<double>(state.iterations());
}

// Makes one run per scene kind and passes the kind as the number that range(0) reads back. This
// relies on the enum's values being consecutive, with Unchanged first and Noise last; a kind added
// after Noise would not be run.
void Scenes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("scene");
    for (int kind = CScrBenchScene::Unchanged; kind <= CScrBenchScene::Noise; ++kind)
        benchmark->Arg(kind);
    benchmark->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_MemcmpFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Apply(Scenes);
BENCHMARK(BM_Decode)->Apply(Scenes);
BENCHMARK_MAIN();
