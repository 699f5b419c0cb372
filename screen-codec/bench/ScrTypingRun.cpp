// The typing sequence timed without the benchmark library, for a by-hand run
// of a Windows build (where each codec step also writes its debugger trace
// line): scr_typing_run [frames]
#include "ScrBenchScenes.h"
#include "ScrCodec.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    CScrBenchScene scene(CScrBenchScene::Typing, 1920, 1080);
    CScrCodec codec;
    codec.ScrInitEncoder(scene.Width(), scene.Height(), 24);
    codec.ScrStartEncoding();
    std::vector<uint8_t> output(scene.ImageSize());
    uint32_t length = 0;
    int key = 0;
    codec.ScrEncode(scene.Picture(), output.data(), &length, &key);
    std::chrono::steady_clock::duration spent{};
    long long coded = 0;
    for (int i = 0; i < frames; ++i)
    {
        scene.Advance();
        const auto start = std::chrono::steady_clock::now();
        if (codec.ScrEncode(scene.Picture(), output.data(), &length, &key) != 1)
            length = 0;
        spent += std::chrono::steady_clock::now() - start;
        coded += length;
    }
    const double seconds = std::chrono::duration<double>(spent).count();
    std::printf("typing 1920x1080: %d frames, %.1f fps, %.1f MB/s, %.0f bytes/frame\n", frames, frames / seconds,
                frames * static_cast<double>(scene.ImageSize()) / seconds / 1e6, static_cast<double>(coded) / frames);
    return 0;
}
