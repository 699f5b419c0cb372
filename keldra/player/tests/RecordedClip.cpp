/*
 * Records a fixed screen region to a file; any failure already noted in the running test also
 * makes the result false.
 */
#include "RecordedClip.h"

#include "CaptureTestSupport.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};

} // namespace

bool RecordClip(const std::wstring& path, double seconds)
{
    RecordAnimation({kRegion, {}, seconds, 0}, path);
    return !::testing::Test::HasFailure();
}
