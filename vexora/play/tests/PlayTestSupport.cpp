/*
 * Records the test animation in a fixed 160 by 120 region with speech-coded sound.
 */
#include "PlayTestSupport.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};

} // namespace

void RecordKscrWithSpeech(const std::wstring& path)
{
    RecordAnimation({kRegion, L"Kova Speech Encoder", 2.0, 0}, path);
}
