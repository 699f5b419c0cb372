#include "PlannedClip.h"

#include <gtest/gtest.h>

#include <vector>

#include "AviTestPlans.h"
#include "TestMediaTypes.h"
#include "TestStreamPlan.h"

namespace {

const long kWidth = 160;
const long kHeight = 120;
// Long enough that a loaded machine's test still finds it playing after its checks.
const int kFrames = 125;
// Tenths of a second of sound, as long as the picture.
const int kSoundBlocks = 50;

TestStreamPlan GreyPicturePlan()
{
    std::vector<TestSample> samples(kFrames);
    for (TestSample& sample : samples)
        sample.data.assign(kWidth * kHeight * 3, GetRValue(kPlannedClipGrey));
    CMediaType type;
    MakeVideoType(&type, MEDIASUBTYPE_RGB24, 24, BI_RGB, kWidth, kHeight, kFrameTime);
    return PlanOfSamples(type, samples, kFrameTime);
}

} // namespace

bool WritePlannedClip(const std::wstring& path)
{
    EXPECT_HRESULT_SUCCEEDED(RecordAvi({GreyPicturePlan(), PcmPlan(kSoundBlocks)}, path));
    return !::testing::Test::HasFailure();
}
