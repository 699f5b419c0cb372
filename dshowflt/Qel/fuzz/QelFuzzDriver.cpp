// Runs the fuzz entry without libFuzzer: over the files and folders named on the command line,
// then over generated inputs (random bytes, and coded frames and PCM with random damage) until
// a count or a time limit is reached.
//   qel_fuzz_driver [--runs N] [--seconds S] [--seed X] [corpus files or folders...]
#include "QelCodec.h"
#include "QelParams.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This is the signature libFuzzer calls, so the entry links here unchanged. A broken check aborts
// the process, so the return value is not looked at.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A linear congruential generator whose modulus is 2^64 through unsigned wraparound, so a seed
// fixes the whole sequence of Next.
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed * 2 + 1) {}
    uint32_t Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat quickly, so only the top 31 are used; results
        // stay below 2^31.
        return static_cast<uint32_t>(m_state >> 33);
    }
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }

private:
    uint64_t m_state;
};

size_t RunFile(const std::filesystem::path& path)
{
    // Without binary mode the Windows runtime would turn CR LF into LF and alter the input.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

size_t RunCorpus(const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory(path))
        return RunFile(path);
    size_t count = 0;
    // Subfolders are not entered; only the folder's own regular files run.
    for (const auto& entry : std::filesystem::directory_iterator(path))
    {
        if (entry.is_regular_file())
            count += RunFile(entry.path());
    }
    return count;
}

// A real frame of random PCM with a few bytes changed, the length cut or the header kept whole.
std::vector<uint8_t> DamagedFrame(Random& rng)
{
    // Values 0 to 7 leave bits 3 and 4 clear, which the entry's switch sends to the decoder. The
    // low three bits must pick the same parameters here as in the entry's ParamsFor: 6 means 16
    // bits and a block of 512.
    const uint8_t selector = static_cast<uint8_t>(rng.Below(8)); // decoder input, any block
    static const uint32_t kBlockSizes[4] = {128, 256, 512, 1024};
    const uint32_t bits = (selector & 4) != 0 ? 16 : 8;
    const QEL_CODEC_PARAMS params = QelBuildCodecParams(1, 8000, bits, bits / 8, kBlockSizes[selector & 3], 0);
    std::vector<uint8_t> pcm(QelPcmBlockBytes(params));
    const uint32_t amplitude = 1 + rng.Below(255);
    // The bytes lie from 128 - amplitude to 127 + amplitude; large amplitudes go past a byte and
    // wrap round, giving harsher noise.
    for (uint8_t& b : pcm)
        b = static_cast<uint8_t>(128 + int(rng.Below(2 * amplitude)) - int(amplitude));
    std::vector<uint8_t> frame(4096);
    // The encoder returns the frame's length, and the buffer shrinks to it so that damage lands on
    // real frame bytes.
    frame.resize(
        QelEncodeBlock(params, frame.data(), frame.size(), pcm.data(), pcm.size(), rng.Below(300), rng.Next()));
    const uint32_t damage = rng.Below(4);
    if (damage == 1 && frame.size() > 10)
    {
        // A frame of 50 bytes is cut to between 10 and 49. The new size then goes into bytes 6 and
        // 7, high byte first: 300 is stored as 01 2C.
        frame.resize(10 + rng.Below(static_cast<uint32_t>(frame.size()) - 10));
        frame[6] = static_cast<uint8_t>(frame.size() >> 8);
        frame[7] = static_cast<uint8_t>(frame.size());
    }
    // Kind 0 leaves the frame intact; the others flip 0 to 7 bits anywhere, header included, and a
    // cut frame can be hit as well.
    for (uint32_t flips = damage == 0 ? 0 : rng.Below(8); flips > 0; --flips)
        frame[rng.Below(static_cast<uint32_t>(frame.size()))] ^= static_cast<uint8_t>(1u << rng.Below(8));
    // The selector goes in last, because the offsets above count from the start of the frame.
    frame.insert(frame.begin(), selector);
    return frame;
}

std::vector<uint8_t> RandomBytes(Random& rng)
{
    // Gives 0 to 599 bytes. The first is a random selector, so these inputs can reach all four
    // branches of the entry, while DamagedFrame reaches only the decoder.
    std::vector<uint8_t> bytes(rng.Below(600));
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng.Next());
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t runs = 20000;
    double seconds = 30.0;
    uint64_t seed = 1;
    size_t corpusInputs = 0;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::strtod(argv[++i], nullptr);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            corpus.push_back(arg);
    }
    for (const std::string& path : corpus)
        corpusInputs += RunCorpus(path);

    // The clock starts after the corpus, so a large corpus takes nothing from the time for
    // generated inputs.
    const auto start = std::chrono::steady_clock::now();
    Random rng(seed);
    uint64_t generated = 0;
    for (; generated < runs; ++generated)
    {
        const std::vector<uint8_t> input = rng.Below(3) == 0 ? RandomBytes(rng) : DamagedFrame(rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > seconds)
            break;
    }
    std::printf("qel fuzz driver: %zu corpus inputs and %llu generated inputs ran clean\n", corpusInputs,
                static_cast<unsigned long long>(generated));
    return 0;
}
