// The Join Files dialog's pure rules: which list buttons can be used for a list's count and
// selection, and the extension a remembered destination is given.
#include <gtest/gtest.h>

#include "CMMConcatenateFilesDlg.h"
#include "JoinButtonStates.h"

TEST(JoinButtonStates, FollowTheCountAndTheSelection)
{
    const struct
    {
        int count;
        int selectedCount;
        int selectedIndex;
        JoinButtonStates expected; // up, down, remove, remove all, play, join
    } cases[] = {
        {0, 0, -1, {false, false, false, false, false, false}}, {1, 0, -1, {false, false, false, true, false, false}},
        {1, 1, 0, {false, false, true, true, true, false}},     {3, 0, -1, {false, false, false, true, false, true}},
        {3, 1, 0, {false, true, true, true, true, true}},       {3, 1, 1, {true, true, true, true, true, true}},
        {3, 1, 2, {true, false, true, true, true, true}},       {3, 2, 0, {false, false, true, true, false, true}},
        {2, 2, 0, {false, false, true, true, false, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " entries, " << c.selectedCount << " selected from "
                                        << c.selectedIndex);
        const JoinButtonStates states = ComputeJoinButtonStates(c.count, c.selectedCount, c.selectedIndex);
        EXPECT_EQ(states.moveUp, c.expected.moveUp);
        EXPECT_EQ(states.moveDown, c.expected.moveDown);
        EXPECT_EQ(states.remove, c.expected.remove);
        EXPECT_EQ(states.removeAll, c.expected.removeAll);
        EXPECT_EQ(states.play, c.expected.play);
        EXPECT_EQ(states.join, c.expected.join);
    }
}

TEST(JoinNormalizeDestination, OtherExtensionsBecomeAviAviOrAsfStayAndNoneStaysEmpty)
{
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\clip.mpg", "C:\\clip.avi"},
        {"C:\\clip.ASF", "C:\\clip.ASF"},
        {"C:\\clip.Avi", "C:\\clip.Avi"},
        {"C:\\clip", "C:\\clip.avi"},
        {"C:\\my.folder\\clip", "C:\\my.folder\\clip.avi"},
        {"C:\\clip.wav", "C:\\clip.avi"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CMMConcatenateFilesDlg::NormalizeDestination(c.path), CString(c.expected)) << c.path;
    }
}
