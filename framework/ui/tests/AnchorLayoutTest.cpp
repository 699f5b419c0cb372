// The anchor layout: a picture area that takes the added size, a slider that stretches below
// it, buttons that follow the slider's ends, a line that keeps its distance to the bottom and a
// row under the line, as a resizable player lays them out; then the same rules on real windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CAnchorLayout.h"

namespace {

// Checks the anchor rules twice against one table of children: first as rectangle arithmetic
// through Reset, Add and Arrange, then on real windows through Attach, AddChild and Apply. The
// table gives each child a starting rectangle and one rule per direction, and its order matters
// because a rule that names another child needs that child recorded first. The window test resizes
// to the same client sizes and expects the same rectangles, so a change to the table or to a rule
// has to be carried into both tests.
enum
{
    kArea = 11,
    kSlider,
    kBar,
    kVolume,
    kLine,
    kCombo,
};

struct Child
{
    int id;
    RECT rect;
    CAnchorLayout::Axis horizontal;
    CAnchorLayout::Axis vertical;
};

// A 400 x 300 client area.
const RECT kClient = {0, 0, 400, 300};
// With a client 100 wider and 50 taller, the area's bottom goes from 200 to 250, so the slider
// below it moves from 204 to 254. The slider's right end goes from 396 to 496 and takes the volume
// button from 320 to 420, while the bar is fixed to the slider's left end and stays at 4. The
// combo is fixed to the top of the line, which moves from 260 to 310, so it goes from 270 to 320.
const std::vector<Child> kChildren = {
    {kArea, {4, 4, 396, 200}, CAnchorLayout::Stretch(), CAnchorLayout::Stretch()},
    {kSlider, {4, 204, 396, 224}, CAnchorLayout::Stretch(), CAnchorLayout::FollowFar(kArea)},
    {kBar, {4, 228, 200, 250}, CAnchorLayout::Fixed(kSlider), CAnchorLayout::FollowFar(kSlider)},
    {kVolume, {320, 228, 396, 250}, CAnchorLayout::FollowFar(kSlider), CAnchorLayout::FollowFar(kSlider)},
    {kLine, {0, 260, 400, 262}, CAnchorLayout::Stretch(), CAnchorLayout::FollowFar()},
    {kCombo, {4, 270, 120, 290}, CAnchorLayout::Fixed(), CAnchorLayout::Fixed(kLine)},
};

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::vector<std::string> Texts(const std::vector<RECT>& rects)
{
    std::vector<std::string> texts;
    for (const RECT& r : rects)
        texts.push_back(Text(r));
    return texts;
}

TEST(AnchorLayoutTest, ChildrenFollowTheirReferencesAsTheClientAreaChanges)
{
    CAnchorLayout layout;
    layout.Reset(kClient);
    for (const Child& c : kChildren)
        ASSERT_TRUE(layout.Add(c.id, c.rect, c.horizontal, c.vertical)) << c.id;
    const struct
    {
        const char* what;
        RECT client;
        std::vector<std::string> expected; // area, slider, bar, volume, line, combo
    } cases[] = {
        {"unchanged",
         kClient,
         {"4,4,396,200", "4,204,396,224", "4,228,200,250", "320,228,396,250", "0,260,400,262", "4,270,120,290"}},
        {"100 wider, 50 taller",
         {0, 0, 500, 350},
         {"4,4,496,250", "4,254,496,274", "4,278,200,300", "420,278,496,300", "0,310,500,312", "4,320,120,340"}},
        {"40 narrower, 30 lower",
         {0, 0, 360, 270},
         {"4,4,356,170", "4,174,356,194", "4,198,200,220", "280,198,356,220", "0,230,360,232", "4,240,120,260"}},
        {"client area moved",
         {10, 20, 410, 320},
         {"14,24,406,220", "14,224,406,244", "14,248,210,270", "330,248,406,270", "10,280,410,282", "14,290,130,310"}},
    };
    // One layout serves every row, so a result must depend on the client rectangle passed in and
    // not on the row before. The third row follows a 500 x 350 client, yet its area ends at 396 -
    // 40 = 356 and 200 - 30 = 170, counted from the recorded places.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Texts(layout.Arrange(c.client))) << c.what;
}

TEST(AnchorLayoutTest, AReferenceMustBeRecordedBeforeItsFollowers)
{
    CAnchorLayout layout;
    layout.Reset(kClient);
    // The slider's vertical rule names kArea, which is not recorded yet, so Add refuses it.
    EXPECT_FALSE(layout.Add(kSlider, {4, 204, 396, 224}, CAnchorLayout::Stretch(), CAnchorLayout::FollowFar(kArea)));
    EXPECT_TRUE(layout.Add(kArea, {4, 4, 396, 200}, CAnchorLayout::Stretch(), CAnchorLayout::Stretch()));
    EXPECT_TRUE(layout.Add(kSlider, {4, 204, 396, 224}, CAnchorLayout::Stretch(), CAnchorLayout::FollowFar(kArea)));
    // Two rectangles and not three: the refused Add left no entry behind.
    EXPECT_EQ(2u, layout.Arrange(kClient).size());
}

// A resizable popup holding static children where kChildren places them.
class AnchoredWindow
{
public:
    AnchoredWindow()
    {
        // The window is created by its outer size, so the frame is added first. Otherwise the
        // client area would be smaller than 400 x 300 and the margins would not match the table.
        RECT frame = kClient;
        ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        m_parent = ::CreateWindowExA(0, "STATIC", "", kStyle, 50, 50, frame.right - frame.left,
                                     frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
        for (const Child& c : kChildren)
            ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, c.rect.left, c.rect.top,
                              c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, m_parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
    }
    // Destroying the parent destroys its child windows too, so their handles need not be kept.
    ~AnchoredWindow() { ::DestroyWindow(m_parent); }
    // A copy would destroy the same window a second time.
    AnchoredWindow(const AnchoredWindow&) = delete;
    AnchoredWindow& operator=(const AnchoredWindow&) = delete;

    HWND Handle() const { return m_parent; }
    // The window grown by the given amounts.
    void Grow(int dx, int dy)
    {
        // The frame keeps its thickness, so growing the outer size by dx and dy grows the client
        // area by the same amounts.
        RECT window;
        ::GetWindowRect(m_parent, &window);
        ::SetWindowPos(m_parent, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                       SWP_NOMOVE | SWP_NOZORDER);
    }
    std::vector<std::string> Places() const
    {
        std::vector<std::string> places;
        for (const Child& c : kChildren)
        {
            // GetWindowRect answers in screen coordinates. The rectangle is mapped as two points
            // into the parent's client area, the coordinates kChildren is written in.
            RECT r;
            ::GetWindowRect(::GetDlgItem(m_parent, c.id), &r);
            ::MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&r), 2);
            places.push_back(Text(r));
        }
        return places;
    }

private:
    static const DWORD kStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
    HWND m_parent = nullptr;
};

TEST(AnchorLayoutTest, ApplyMovesTheChildrenOfAResizedWindow)
{
    AnchoredWindow window;
    ASSERT_NE(nullptr, window.Handle());
    CAnchorLayout layout;
    layout.Apply(); // not attached: nothing to move
    // Attach and AddChild come before the first Grow: AddChild is given no rectangle, so the
    // places the children have now are the ones the rules start from.
    layout.Attach(window.Handle());
    for (const Child& c : kChildren)
        ASSERT_TRUE(layout.AddChild(c.id, c.horizontal, c.vertical)) << c.id;
    // The window has no child with the id 99.
    EXPECT_FALSE(layout.AddChild(99, CAnchorLayout::Fixed(), CAnchorLayout::Fixed()));

    window.Grow(100, 50);
    layout.Apply();
    EXPECT_EQ((std::vector<std::string>{"4,4,496,250", "4,254,496,274", "4,278,200,300", "420,278,496,300",
                                        "0,310,500,312", "4,320,120,340"}),
              window.Places());
    // Counted from the grown window: 500 - 140 = 360 and 350 - 80 = 270, the "40 narrower, 30
    // lower" client of the first test. The children have already been moved once and must still
    // land on the same figures.
    window.Grow(-140, -80);
    layout.Apply();
    EXPECT_EQ((std::vector<std::string>{"4,4,356,170", "4,174,356,194", "4,198,200,220", "280,198,356,220",
                                        "0,230,360,232", "4,240,120,260"}),
              window.Places());
}

} // namespace
