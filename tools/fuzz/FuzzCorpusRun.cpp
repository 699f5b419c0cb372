// The plain main of a fuzz target in a build without libFuzzer (CI's smoke run): the empty input,
// every file of the given folders (or files) once, then damaged copies of them (bits flipped, bytes
// cut, inserted or repeated) until a count or a time limit is reached, so a reader meets more than
// its seeds.
//   <target> [--runs N] [--seconds S] [--seed X] [corpus files or folders...]
// Options of a libFuzzer run (starting with one '-') are ignored, so its command line works here too.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed * 2 + 1) {}
    uint32_t Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_state >> 33);
    }
    uint32_t Below(size_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }

private:
    uint64_t m_state;
};

bool ReadFile(const std::filesystem::path& path, std::vector<std::vector<uint8_t>>* pInputs)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    pInputs->emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return true;
}

bool ReadCorpus(const std::filesystem::path& path, std::vector<std::vector<uint8_t>>* pInputs)
{
    if (!std::filesystem::is_directory(path))
        return ReadFile(path, pInputs);
    for (const auto& entry : std::filesystem::directory_iterator(path))
    {
        if (entry.is_regular_file() && !ReadFile(entry.path(), pInputs))
            return false;
    }
    return true;
}

// One seed with a few random changes of the kinds that break a reader's length arithmetic.
std::vector<uint8_t> Damaged(const std::vector<uint8_t>& seed, Random& rng)
{
    std::vector<uint8_t> input = seed;
    for (uint32_t changes = 1 + rng.Below(4); changes > 0; --changes)
    {
        const size_t at = rng.Below(input.size() + 1);
        switch (rng.Below(5))
        {
        case 0:
            if (at < input.size())
                input[at] ^= static_cast<uint8_t>(1u << rng.Below(8));
            break;
        case 1:
            if (at < input.size())
                input[at] = (rng.Below(2) == 0) ? 0xFF : 0x00;
            break;
        case 2:
            input.resize(at);
            break;
        case 3:
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng.Next()));
            break;
        default:
            input.insert(input.end(), input.begin(), input.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t runs = 0;
    double seconds = 30.0;
    uint64_t seed = 1;
    std::vector<std::vector<uint8_t>> seeds;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::strtod(argv[++i], nullptr);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg[0] != '-' && !ReadCorpus(arg, &seeds))
            return 1;
    }
    if (seeds.empty())
    {
        std::fprintf(stderr, "no corpus inputs\n");
        return 1;
    }
    // The empty input first, as libFuzzer runs it before any seed: a harness must take it.
    const uint8_t none = 0;
    LLVMFuzzerTestOneInput(&none, 0);
    for (const std::vector<uint8_t>& input : seeds)
        LLVMFuzzerTestOneInput(input.data(), input.size());

    const auto start = std::chrono::steady_clock::now();
    Random rng(seed);
    uint64_t generated = 0;
    for (; generated < runs; ++generated)
    {
        const std::vector<uint8_t> input = Damaged(seeds[rng.Below(seeds.size())], rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > seconds)
            break;
    }
    std::printf("%zu corpus inputs and %llu damaged copies run\n", seeds.size(),
                static_cast<unsigned long long>(generated));
    return 0;
}
