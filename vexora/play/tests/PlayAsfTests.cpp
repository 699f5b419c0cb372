// The play control over an ASF file (the capture control's KSCR recording of the animation,
// written again by the toolkit's ASF mux): it opens with the file's duration and picture size,
// plays to the end with its positions rising, and a paused seek shows the animation's picture
// of that time, decoded from the key frame before it.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixtures.h"
#include "VexoraValues.h"

namespace {

class PlayAsfTest : public NotifyingPlayTest<testing::Test>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Media().recordingAsf.empty());
        ASSERT_NO_FATAL_FAILURE(Open(CLSID_VexoraPlay, Media().recordingAsf));
    }
};

TEST_F(PlayAsfTest, OpensWithTheFilesDurationAndPictureAndPlaysToTheEnd)
{
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayStopped);
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Duration(&duration));
    // ASF holds no empty payload: frames the recording dropped at its end add nothing to its length.
    EXPECT_NEAR(duration, Media().pictureSeconds, 1e-3);
    long width = 0;
    long height = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoWidth(&width));
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoHeight(&height));
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    long unrendered = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedStreams(&unrendered));
    EXPECT_EQ(unrendered, 0);

    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_TRUE(StoppedNoticeCame());
    const std::vector<LPARAM> positions = ValuesOf(sink, 2);
    ASSERT_GE(positions.size(), 3u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 10000);
}

TEST_F(PlayAsfTest, PausedSeeksShowThePictureOfTheirTime)
{
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    const PausedSeekSteps steps = SeekPaused(control.Get(), host, false);
    ASSERT_GE(steps.first, 0);
    // The animation steps every 100 ms: 1.5 s in is about 15 steps on, 0.5 s about 5, whichever
    // way the seek goes; each picture is the recording's own frame of its position.
    EXPECT_NEAR(steps.later - steps.first, 15, 3);
    EXPECT_NEAR(steps.back - steps.first, 5, 3);
    EXPECT_EQ(steps.first, RecordedStepAt(0.0));
    EXPECT_EQ(steps.later, RecordedStepAt(1.5));
    EXPECT_EQ(steps.back, RecordedStepAt(0.5));
    EXPECT_NEAR(PlayPosition(control.Get()), 0.5, 1e-6);
}

} // namespace
