// The wizard's button layout as numbers: a sheet of a known size with its buttons where the
// system puts them, and where each control goes.
#include <gtest/gtest.h>

#include "KeldraWizardLayout.h"

namespace {

::testing::AssertionResult RectIs(const RECT& actual, LONG left, LONG top, LONG right, LONG bottom)
{
    if (actual.left == left && actual.top == top && actual.right == right && actual.bottom == bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << actual.left << "," << actual.top << "," << actual.right << ","
                                         << actual.bottom << "}";
}

// A sheet of 500 x 360 client pixels with a 3-pixel frame, buttons 23 pixels high 11 pixels above
// the bottom, Help 7 pixels from the right edge.
KeldraWizardLayoutInput Sheet()
{
    KeldraWizardLayoutInput in = {};
    in.client = {0, 0, 500, 360};
    in.window = {-3, -22, 503, 363};
    in.help = {418, 326, 493, 349};
    in.cancel = {336, 326, 411, 349};
    in.finish = {254, 326, 329, 349};
    in.next = {172, 326, 247, 349};
    in.back = {97, 326, 172, 349};
    in.switchWidth = 110;
    in.checkWidth = 260;
    in.optionsWidth = 90;
    in.toolsWidth = 40;
    return in;
}

TEST(WizardLayoutTest, TheSheetGrowsByOneButtonRowWithItsMargins)
{
    const KeldraWizardLayout out = KeldraLayOutWizard(Sheet());
    // m 7, below Help 11, Help's top to the bottom 34.
    EXPECT_EQ(52, out.grow);
    EXPECT_TRUE(RectIs(out.separator, 7, 363, 496, 364));
}

TEST(WizardLayoutTest, PageButtonsAndHelpMoveToTheLowerRowRightAligned)
{
    const KeldraWizardLayout out = KeldraLayOutWizard(Sheet());
    EXPECT_TRUE(RectIs(out.help, 418, 378, 493, 401));
    EXPECT_TRUE(RectIs(out.cancel, 336, 378, 411, 401));
    EXPECT_TRUE(RectIs(out.finish, 254, 378, 329, 401));
    EXPECT_TRUE(RectIs(out.next, 172, 378, 247, 401));
    // Back touches Next.
    EXPECT_TRUE(RectIs(out.back, 97, 378, 172, 401));
    EXPECT_TRUE(RectIs(out.switchToFullMode, 7, 378, 117, 401));
}

TEST(WizardLayoutTest, TheUpperRowHoldsTheCheckBoxCaptureOptionsAndTools)
{
    const KeldraWizardLayout out = KeldraLayOutWizard(Sheet());
    EXPECT_TRUE(RectIs(out.tools, 413, 326, 493, 349)) << "twice its fitted width, right-aligned with Help";
    EXPECT_TRUE(RectIs(out.alwaysStartWizard, 7, 326, 267, 349));
    EXPECT_TRUE(RectIs(out.captureOptions, 267, 326, 364, 349)) << "its fitted width and the margin";
}

TEST(WizardLayoutTest, AFittedFinishKeepsTheGapsBetweenTheButtons)
{
    KeldraWizardLayoutInput in = Sheet();
    in.finish = {254, 326, 354, 349};
    const KeldraWizardLayout out = KeldraLayOutWizard(in);
    EXPECT_TRUE(RectIs(out.finish, 229, 378, 329, 401));
    EXPECT_TRUE(RectIs(out.next, 147, 378, 222, 401));
    EXPECT_TRUE(RectIs(out.back, 72, 378, 147, 401));
}

} // namespace
