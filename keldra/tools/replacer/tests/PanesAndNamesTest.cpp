// The replacer's status panes, volume tip, caption and Save As names, from the values the
// replacer reads off its controls.
#include <gtest/gtest.h>

#include <string>

#include "AudioReplacerPanes.h"
#include "ReplacerSaveAsName.h"

namespace {

// Capture states 4 and 5 decide the text whatever the play control says: 5 with play state 3 is
// still "Paused". With any other capture state in the table the play state decides, so 3 with 3
// gives "Playing".
TEST(ReplacerPanesTest, StatePaneFollowsTheNarrationFirstThenThePlayControl)
{
    const struct
    {
        long captureState;
        long playState;
        const char* text;
    } cases[] = {
        {4, 3, "Recording"}, {5, 2, "Paused"}, {5, 3, "Paused"},  {1, 0, "Not Ready"},
        {1, 1, "Stopped"},   {0, 2, "Paused"}, {1, 3, "Playing"}, {3, 3, "Playing"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.captureState) + "/" + std::to_string(c.playState));
        EXPECT_STREQ(ReplacerStateText(c.captureState, c.playState), c.text);
    }
}

// The three times passed are the recorded time, the play position and the length. 3723.4567 s is 1
// h, 2 min and 3.4567 s, and the expected .456 shows that milliseconds are cut off, not rounded to
// .457.
TEST(ReplacerPanesTest, TimePaneShowsOnlyTheRecordedTimeWhileANarrationRunsOrIsPaused)
{
    const struct
    {
        long captureState;
        const char* text;
    } cases[] = {
        {4, "                      01:02:03.456 "},
        {5, "                      01:02:03.456 "},
        {1, " 00:00:07.250/00:01:05.000 "},
        {0, " 00:00:07.250/00:01:05.000 "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.captureState);
        EXPECT_STREQ(ReplacerPositionText(c.captureState, 3723.4567, 7.25, 65.0), c.text);
    }
}

// The share is rounded as the platform's MulDiv rounds: halves away from zero.
TEST(ReplacerPanesTest, VolumeTipIsTheShareOfTheFortyDecibelRange)
{
    // The rounding applies to the negative share before it is taken from 100: -100 of 4000 is -2.5
    // %, which becomes -3 and gives 97, where rounding 97.5 itself would give 98. Likewise -3999
    // is -99.975 %, which becomes -100 and gives 0.
    const struct
    {
        long volume;
        const char* text;
    } cases[] = {{0, "100%"}, {-2000, "50%"}, {-4000, "0%"}, {-100, "97%"}, {-3999, "0%"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        EXPECT_STREQ(ReplacerVolumeText(c.volume), c.text);
    }
}

TEST(ReplacerPanesTest, TitleNamesTheOpenedVideosFile)
{
    EXPECT_STREQ(ReplacerTitle(""), "Replace Audio");
    // The dot in the folder name checks that the caption is split at the last backslash and not at
    // a dot.
    EXPECT_STREQ(ReplacerTitle("C:\\clips.old\\talk.avi"), "Replace Audio - talk.avi");
}

TEST(ReplacerSaveAsNameTest, AviIsAppendedOnlyWhenTheFileNameHasNoDot)
{
    const std::string folder = "C:\\videos\\";
    // Lengths count the whole path, folder included: the 10 characters of the folder and 248
    // letters. The row of 256 characters sits on the limit, where the extension still fits without
    // a cut.
    const std::string long258 = folder + std::string(258 - folder.size(), 'n');
    const struct
    {
        const char* what;
        std::string chosen;
        std::string saved;
    } cases[] = {
        {"no dot", "C:\\videos\\talk", "C:\\videos\\talk.avi"},
        {"a dot in the file name", "C:\\videos\\talk.asf", "C:\\videos\\talk.asf"},
        {"a dot only in a folder name", "C:\\videos.old\\talk", "C:\\videos.old\\talk.avi"},
        {"a name of 258 characters", long258, long258.substr(0, 254) + ".avi"},
        {"a name of 256 characters", long258.substr(0, 256), long258.substr(0, 256) + ".avi"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::string(ReplacerSaveAsName(c.chosen.c_str())), c.saved);
    }
}

} // namespace
