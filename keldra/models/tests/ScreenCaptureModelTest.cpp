// The screen capture model against the real filter: each region edge kept inside the source and
// beyond the opposite edge, the cursor option's three values, and a snapshot put back once.
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraStateDepository.h"
#include "CVxException.h"
#include "CaptureTestSupport.h"
#include "ModelTestSupport.h"

namespace {

const RECT kStart = {100, 100, 200, 200};

class ScreenCaptureModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kStart));
        screen = (*model)->GetScreenCaptureModel();
    }
    void TearDown() override
    {
        screen.Reset();
        model.reset();
    }
    RECT Region() const
    {
        return {screen->GetRegionLeft(), screen->GetRegionTop(), screen->GetRegionRight(), screen->GetRegionBottom()};
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    std::unique_ptr<SourceModelHolder> model;
    RefPtr<CKeldraSourceScreenCaptureModel> screen;
};

} // namespace

TEST_F(ScreenCaptureModelTest, RegionEdgesAreClamped)
{
    const LONG width = screen->GetSourceWidth();
    const LONG height = screen->GetSourceHeight();
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 300);
    typedef void (CKeldraSourceScreenCaptureModel::*Setter)(int);
    const struct
    {
        Setter set;
        int value;
        RECT expected;
    } cases[] = {
        {&CKeldraSourceScreenCaptureModel::SetRegionLeft, 250, {199, 100, 200, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionLeft, 200, {199, 100, 200, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionLeft, -5, {0, 100, 200, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionRight, 50, {100, 100, 101, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionRight, width + 100, {100, 100, width, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionTop, 250, {100, 199, 200, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionTop, -1, {100, 0, 200, 200}},
        {&CKeldraSourceScreenCaptureModel::SetRegionBottom, 100, {100, 100, 200, 101}},
        {&CKeldraSourceScreenCaptureModel::SetRegionBottom, height + 1, {100, 100, 200, height}},
    };
    for (const auto& c : cases)
    {
        screen->SetRegion(kStart);
        const RECT start = Region();
        ASSERT_TRUE(EqualRect(&kStart, &start));
        ((*screen).*c.set)(c.value);
        const RECT got = Region();
        EXPECT_TRUE(EqualRect(&c.expected, &got))
            << c.value << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

TEST_F(ScreenCaptureModelTest, CursorOptions)
{
    const struct
    {
        int option;
        int showCursor;
        int icon;
        int customChoices;
    } cases[] = {{2, 1, 0, 13}, {0, 1, 13, 0}, {1, 0, 0, 0}, {2, 1, 0, 13}};
    for (const auto& c : cases)
    {
        screen->SetCursorOption(c.option);
        EXPECT_EQ(c.option, screen->GetCursorOption()) << c.option;
        EXPECT_EQ(c.showCursor, screen->GetShowCursor()) << c.option;
        EXPECT_EQ(c.icon, screen->GetCursorIcon()) << c.option;
        RefPtr<CVxEnumeration<long>> choices(new CVxEnumeration<long>());
        screen->FillCustomCursorChoices(*choices);
        EXPECT_EQ(c.customChoices, choices->GetCount()) << c.option;
    }
    EXPECT_THROW(screen->SetCursorOption(3), CVxException);
}

TEST_F(ScreenCaptureModelTest, ASnapshotIsPutBackOnce)
{
    RefPtr<CKeldraStateDepository> depository = screen->GetStateDepository();
    depository->SaveState();
    EXPECT_TRUE(depository->HasState());
    // As rounding changes it: the same corner, a smaller size.
    const RECT other = {100, 100, 164, 148};
    screen->SetRegion(other);
    depository->RestoreState();
    RECT got = Region();
    EXPECT_TRUE(EqualRect(&kStart, &got));
    EXPECT_FALSE(depository->HasState());
    screen->SetRegion(other);
    depository->RestoreState();
    got = Region();
    EXPECT_TRUE(EqualRect(&other, &got)) << "a second restore changes nothing";
}

TEST_F(ScreenCaptureModelTest, ACancelledRegionToolLeavesTheSmallestRegionAtTheOrigin)
{
    screen->SelectActiveWindowSource();
    screen->SetEnableRegion(FALSE);
    {
        RegionToolCanceller canceller((*model)->GetTorvex().Get());
        screen->SelectDesktopAreaSource();
        EXPECT_TRUE(canceller.Cancelled()) << "the region tool did not show";
    }
    const RECT expected = {0, 0, 1, 1};
    const RECT got = Region();
    EXPECT_TRUE(EqualRect(&expected, &got)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    EXPECT_TRUE(screen->IsDesktopAreaSource());
}
