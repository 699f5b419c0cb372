#include "RecordedClip.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};

} // namespace

void RegisterToolkit()
{
    RegisterModules();
}

bool RecordClip(const std::wstring& path, double seconds)
{
    RecordAnimation({kRegion, {}, seconds, 0}, path);
    return !::testing::Test::HasFailure();
}

int RecordedStepShownBy(HWND window)
{
    return AnimationWindow::StepShownBy(window);
}

bool CopyWithUnknownCodec(const std::wstring& from, const std::wstring& to)
{
    std::ifstream in(from.c_str(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text(bytes.begin(), bytes.end());
    const size_t frames = text.find("movi");
    if (frames == std::string::npos)
        return false;
    int replaced = 0;
    for (const char* code : {"KSCR", "kscr"})
    {
        for (size_t at = text.find(code); at < frames; at = text.find(code, at + 4))
        {
            std::copy_n("ZZZZ", 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
            ++replaced;
        }
    }
    std::ofstream out(to.c_str(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return replaced > 0 && out.good();
}
