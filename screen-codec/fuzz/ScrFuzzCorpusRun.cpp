// Runs the fuzz entry once over every file of the given folders (or files),
// for builds without libFuzzer. Options starting with '-' are ignored, so the
// command line of a libFuzzer run works here too.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
bool RunFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] == '-')
            continue;
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file() && !RunFile(entry.path()))
                    return 1;
                runs += entry.is_regular_file() ? 1 : 0;
            }
        }
        else if (RunFile(path))
            ++runs;
        else
            return 1;
    }
    std::printf("%d inputs run\n", runs);
    return runs > 0 ? 0 : 1;
}
