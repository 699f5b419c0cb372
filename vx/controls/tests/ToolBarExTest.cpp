// The kit tool bar's framework look: the gripper's room in the inside rectangle, the border
// lines by border style and the gripper, probed on a memory context.
#include <gtest/gtest.h>

#include <windows.h>

#include "CDC.h"
#include "ControlTestSupport.h"
#include "SECToolBarEx.h"

namespace {

// Checks the tool bar's layout and drawing without showing it: the borders and gripper are drawn
// into a 100 by 30 memory bitmap and single pixels are read back. The bitmap is made from the
// screen's context because a new memory context is monochrome. It starts black, so a pixel of 0
// means nothing was drawn there. TearDown selects the old bitmap back first, as a bitmap still
// selected cannot be deleted, and detaches the handle before deleting it.
class ToolBarExTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    SECToolBarEx bar;
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(bar.CreateEx(&parent, 0, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), 95));
        HDC screen = ::GetDC(nullptr);
        dc.Attach(::CreateCompatibleDC(screen));
        bitmap = ::CreateCompatibleBitmap(screen, 100, 30);
        ::ReleaseDC(nullptr, screen);
        old = dc.SelectObject(bitmap);
        RECT all = {0, 0, 100, 30};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    void TearDown() override
    {
        dc.SelectObject(old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc.Detach());
    }
};

TEST_F(ToolBarExTest, GripperTakesSevenPixelsAtTheLeadingEdge)
{
    bar.SetBarStyle(CBRS_ALIGN_TOP);
    CRect plain;
    // Each gripper result is compared with the same alignment without one, so other margins cancel
    // out. The seven pixels go to the left of a horizontal bar and to the top of a vertical one;
    // the other edge stays.
    bar.CalcInsideRect(plain, TRUE);
    bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_GRIPPER);
    CRect horizontal;
    bar.CalcInsideRect(horizontal, TRUE);
    EXPECT_EQ(plain.left + 7, horizontal.left);
    EXPECT_EQ(plain.top, horizontal.top);
    CRect plainVertical;
    bar.SetBarStyle(CBRS_ALIGN_LEFT);
    bar.CalcInsideRect(plainVertical, FALSE);
    bar.SetBarStyle(CBRS_ALIGN_LEFT | CBRS_GRIPPER);
    CRect vertical;
    bar.CalcInsideRect(vertical, FALSE);
    EXPECT_EQ(plainVertical.top + 7, vertical.top);
    EXPECT_EQ(plainVertical.left, vertical.left);
}

TEST_F(ToolBarExTest, BordersByStyle)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Case
    {
        DWORD style;
        COLORREF top0, top1, bottomLast, bottomBeforeLast;
        CRect inside;
    };
    // Each border takes two rows from the rectangle, 0 to 30 becoming 2 to 28, even when the flat
    // style draws just the outer one. The 3D style draws both, shadow above light at either end.
    const Case cases[] = {
        {CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM, shadow, 0, shadow, 0, CRect(0, 2, 100, 28)},
        {CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM | CBRS_BORDER_3D, shadow, light, light, shadow, CRect(0, 2, 100, 28)},
        {0, 0, 0, 0, 0, CRect(0, 0, 100, 30)},
    };
    // The bitmap is blackened again for each case, or lines from the case before would still be
    // there.
    for (const Case& c : cases)
    {
        RECT all = {0, 0, 100, 30};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        bar.SetBarStyle(CBRS_ALIGN_TOP | c.style);
        CRect rect(0, 0, 100, 30);
        bar.DrawBorders(&dc, rect);
        EXPECT_EQ(c.top0, dc.GetPixel(50, 0)) << c.style;
        EXPECT_EQ(c.top1, dc.GetPixel(50, 1)) << c.style;
        EXPECT_EQ(c.bottomLast, dc.GetPixel(50, 29)) << c.style;
        EXPECT_EQ(c.bottomBeforeLast, dc.GetPixel(50, 28)) << c.style;
        EXPECT_EQ(c.inside, rect) << c.style;
    }
}

TEST_F(ToolBarExTest, GripperIsARaisedBarOnlyWhenAsked)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_GRIPPER);
    bar.DrawGripper(&dc, CRect(0, 0, 100, 30));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), dc.GetPixel(2, 15));
    EXPECT_EQ(face, dc.GetPixel(3, 15));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), dc.GetPixel(4, 15));
    // Column 6 is the last of the gripper's seven and is filled with face colour, beyond the
    // raised bar in columns 2 to 4.
    EXPECT_EQ(face, dc.GetPixel(6, 15));

    bar.SetBarStyle(CBRS_ALIGN_TOP);
    // The bitmap is not cleared in between, so face colour at columns 2 and 4 shows that this call
    // paints over the old gripper.
    bar.DrawGripper(&dc, CRect(0, 0, 100, 30));
    EXPECT_EQ(face, dc.GetPixel(2, 15));
    EXPECT_EQ(face, dc.GetPixel(4, 15));
}

} // namespace
