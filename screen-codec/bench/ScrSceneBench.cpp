// KSCR against libavcodec's png (level 2, KSCR's default quality), qtrle and
// zmbv on the same 1920x1080 screen scenes, in one run: frames per second
// and bytes per frame of each, and KSCR's ratio to the fastest peer. Only the
// encode calls are timed; making the next picture and converting it for a
// peer are not. With --frame-times it prints instead the median and the
// worst time of one frame on the scrolling and busy scenes at one thread and
// with the worker pool: a live recording has one frame's time for each
// frame, so a single slow frame is a dropped one. Not a test: scripts/bench.sh
// runs it.
// scr_scene_bench [frames per scene] [--frame-times]
#include "ScrBenchScenes.h"
#include "ScrCodec.h"
#include "ScrPeerEncoder.h"
#include "ScrPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr double kOneThreadTarget = 1.0; // times the fastest peer, every scene
constexpr double kWorkersTarget = 2.0;   // times the fastest peer: scrolling, drag, busy
constexpr double kUnchangedTarget = 1.5; // times a full-frame memcmp
constexpr double kTypingTarget = 500;    // frames per second

using Clock = std::chrono::steady_clock;

struct Figures
{
    bool ran = false;
    double framesPerSecond = 0;
    double bytesPerFrame = 0;
    double medianMs = 0; // of one frame, KSCR only
    double worstMs = 0;
};

struct PeerCase
{
    const char* name;
    const char* label;
    int32_t level;
};

constexpr PeerCase kPeers[] = {{"png", "png level 2", 2}, {"qtrle", "qtrle", 0}, {"zmbv", "zmbv", 0}};

struct SceneCase
{
    CScrBenchScene::Kind kind;
    const char* name;
    bool workersTarget;
};

constexpr SceneCase kScenes[] = {{CScrBenchScene::Typing, "typing", false},
                                 {CScrBenchScene::Scrolling, "scrolling", true},
                                 {CScrBenchScene::Dragging, "drag", true},
                                 {CScrBenchScene::Busy, "busy", true}};

Figures Summary(double seconds, int64_t bytes, int frames)
{
    Figures figures;
    figures.ran = true;
    figures.framesPerSecond = seconds > 0 ? frames / seconds : 0;
    figures.bytesPerFrame = static_cast<double>(bytes) / frames;
    return figures;
}

// KSCR on `frames` frames after the key frame; workers 1 is the one-thread path.
Figures RunKscr(CScrBenchScene::Kind kind, int frames, int32_t workers)
{
    CScrBenchScene scene(kind, kWidth, kHeight);
    CScrCodec codec;
    codec.SetWorkerCount(workers);
    codec.ScrInitEncoder(kWidth, kHeight, 24);
    codec.ScrStartEncoding();
    std::vector<uint8_t> output(scene.ImageSize());
    uint32_t length = 0;
    int key = 0;
    codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
    Clock::duration spent{};
    int64_t bytes = 0;
    std::vector<double> frameMs;
    for (int i = 0; i < frames; ++i)
    {
        scene.Advance();
        const Clock::time_point start = Clock::now();
        const int32_t result = codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
        const Clock::duration frame = Clock::now() - start;
        spent += frame;
        frameMs.push_back(std::chrono::duration<double, std::milli>(frame).count());
        bytes += result == 1 ? length : 0;
    }
    Figures figures = Summary(std::chrono::duration<double>(spent).count(), bytes, frames);
    std::sort(frameMs.begin(), frameMs.end());
    figures.medianMs = frameMs[frameMs.size() / 2];
    figures.worstMs = frameMs.back();
    return figures;
}

// The median and worst frame of the scenes the pool is for, at one thread and
// with the pool, each scene's two runs one after the other so that a change
// of the machine's load falls on both.
void PrintFrameTimes(int frames)
{
    std::printf("%-10s %-14s %10s %10s %10s\n", "scene", "encoder", "median ms", "worst ms", "frames/s");
    for (const SceneCase& scene : kScenes)
    {
        if (scene.kind != CScrBenchScene::Scrolling && scene.kind != CScrBenchScene::Busy)
            continue;
        const Figures single = RunKscr(scene.kind, frames, 1);
        const Figures workers = RunKscr(scene.kind, frames, 0);
        for (const auto& row : {std::make_pair("1 thread", single), std::make_pair("workers", workers)})
        {
            std::printf("%-10s %-14s %10.2f %10.2f %10.2f\n", scene.name, row.first, row.second.medianMs,
                        row.second.worstMs, row.second.framesPerSecond);
        }
        std::printf("%-10s workers' worst frame %s one thread's\n", scene.name,
                    workers.worstMs <= single.worstMs ? "no worse than" : "WORSE than");
    }
}

Figures RunPeer(const PeerCase& peer, CScrBenchScene::Kind kind, int frames, std::string* skipped)
{
    CScrBenchScene scene(kind, kWidth, kHeight);
    CScrPeerEncoder encoder;
    if (!encoder.Open(peer.name, kWidth, kHeight, peer.level))
    {
        *skipped = encoder.Error();
        return Figures{};
    }
    encoder.Load(scene.Picture());
    encoder.Encode();
    Clock::duration spent{};
    int64_t bytes = 0;
    for (int i = 0; i < frames; ++i)
    {
        scene.Advance();
        encoder.Load(scene.Picture());
        const Clock::time_point start = Clock::now();
        const int64_t coded = encoder.Encode();
        spent += Clock::now() - start;
        bytes += coded > 0 ? coded : 0;
    }
    return Summary(std::chrono::duration<double>(spent).count(), bytes, frames);
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void PrintRow(const char* scene, const char* encoder, const Figures& figures, double fastestPeer)
{
    std::printf("%-10s %-18s %10.2f %12.0f", scene, encoder, figures.framesPerSecond, figures.bytesPerFrame);
    if (fastestPeer > 0)
        std::printf(" %9.2fx", figures.framesPerSecond / fastestPeer);
    std::printf("\n");
}

// An unchanged frame against a plain memcmp of two full frames.
double UnchangedRatio(int frames)
{
    CScrBenchScene scene(CScrBenchScene::Unchanged, kWidth, kHeight);
    const std::vector<uint8_t> copy(scene.Picture(), scene.Picture() + scene.ImageSize());
    volatile int sink = 0;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        sink = sink + (std::memcmp(scene.Picture(), copy.data(), copy.size()) != 0);
    const double memcmpSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    CScrCodec codec;
    codec.ScrInitEncoder(kWidth, kHeight, 24);
    codec.ScrStartEncoding();
    std::vector<uint8_t> output(scene.ImageSize());
    uint32_t length = 0;
    int key = 0;
    codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
    start = Clock::now();
    for (int i = 0; i < frames; ++i)
        codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
    const double codecSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return codecSeconds / memcmpSeconds;
}
} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("KSCR scene benchmark: %dx%d, %d frames per scene after the key frame, %u cores seen\n", kWidth,
                kHeight, frames, cores);
    if (argc > 2 && std::strcmp(argv[2], "--frame-times") == 0)
    {
        std::printf("the process may use %u cores\n", ScrUsableCores());
        PrintFrameTimes(frames);
        return 0;
    }
    std::printf("%-10s %-18s %10s %12s %10s\n", "scene", "encoder", "frames/s", "bytes/frame", "vs peer");
    bool peersRan = false;
    bool oneThreadMet = true;
    bool workersMet = true;
    bool typingMet = true;
    for (const SceneCase& scene : kScenes)
    {
        std::vector<Figures> peers;
        double fastest = 0;
        for (const PeerCase& peer : kPeers)
        {
            std::string skipped;
            peers.push_back(RunPeer(peer, scene.kind, frames, &skipped));
            if (!peers.back().ran)
                std::printf("%-10s %-18s %s\n", scene.name, peer.label, skipped.c_str());
            fastest = std::max(fastest, peers.back().framesPerSecond);
        }
        const Figures single = RunKscr(scene.kind, frames, 1);
        const Figures workers = RunKscr(scene.kind, frames, 0);
        for (size_t i = 0; i < peers.size(); ++i)
        {
            if (peers[i].ran)
                PrintRow(scene.name, kPeers[i].label, peers[i], 0);
        }
        PrintRow(scene.name, "KSCR 1 thread", single, fastest);
        PrintRow(scene.name, "KSCR workers", workers, fastest);
        if (fastest > 0)
        {
            peersRan = true;
            oneThreadMet = oneThreadMet && single.framesPerSecond >= kOneThreadTarget * fastest;
            if (scene.workersTarget)
                workersMet = workersMet && workers.framesPerSecond >= kWorkersTarget * fastest;
        }
        if (scene.kind == CScrBenchScene::Typing)
            typingMet = single.framesPerSecond >= kTypingTarget;
    }
    const double unchanged = UnchangedRatio(frames * 10);
    std::printf("unchanged frame: %.2f x a full-frame memcmp\n", unchanged);
    if (peersRan)
    {
        std::printf("targets: one thread >= %.1f x fastest peer on every scene: %s\n", kOneThreadTarget,
                    Verdict(oneThreadMet));
        std::printf("targets: workers >= %.1f x fastest peer on scrolling, drag, busy: %s\n", kWorkersTarget,
                    Verdict(workersMet));
    }
    else
        std::printf("targets against the peers: not judged, no peer ran\n");
    std::printf("targets: unchanged frame <= %.1f x memcmp: %s\n", kUnchangedTarget,
                Verdict(unchanged <= kUnchangedTarget));
    std::printf("targets: typing >= %.0f frames/s at one thread: %s\n", kTypingTarget, Verdict(typingMet));
    return 0;
}
