// The icon button's own icons: which icon each state draws (probed at the icon's centre), the
// greyed normal icon when there is no disabled one, and icons that cannot be loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include "CDC.h"
#include "CVxButton.h"
#include "ControlTestSupport.h"

namespace {

// A 16 x 16 icon of one colour, fully opaque.
HICON SolidIcon(COLORREF color)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP colour = ::CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, colour);
    HBRUSH brush = ::CreateSolidBrush(color);
    RECT all = {0, 0, 16, 16};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HDC maskDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = ::SelectObject(maskDC, mask);
    ::PatBlt(maskDC, 0, 0, 16, 16, BLACKNESS);
    ::SelectObject(maskDC, oldMask);
    ::DeleteDC(maskDC);
    ICONINFO info = {TRUE, 0, 0, mask, colour};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return icon;
}

// The colour at the icon's centre after DrawIcon with nState into a white 40 x 30 item.
COLORREF DrawnCentre(CVxButton& button, UINT nState)
{
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    HBITMAP target = ::CreateCompatibleBitmap(screen, 40, 30);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = dc.SelectObject(target);
    CRect item(0, 0, 40, 30);
    ::FillRect(dc, &item, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    button.DrawIcon(&dc, nState, item);
    COLORREF centre = dc.GetPixel(20, 15);
    dc.SelectObject(old);
    ::DeleteObject(target);
    ::DeleteDC(dc.Detach());
    return centre;
}

TEST(VxButtonTest, EachStateDrawsItsOwnIcon)
{
    const COLORREF normal = RGB(255, 0, 0);
    const COLORREF pushed = RGB(0, 255, 0);
    const COLORREF disabled = RGB(0, 0, 255);
    CVxButton button;
    // Nothing is drawn without a normal icon.
    EXPECT_EQ(RGB(255, 255, 255), DrawnCentre(button, 0));

    ASSERT_TRUE(button.SetIconHandles(16, 16, SolidIcon(normal), SolidIcon(pushed), SolidIcon(disabled), FALSE));
    struct Case
    {
        UINT state;
        COLORREF expected;
    };
    const Case cases[] = {
        {0, normal},
        {ODS_SELECTED, pushed},
        {ODS_DISABLED, disabled},
        {ODS_FOCUS, normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DrawnCentre(button, c.state)) << c.state;

    // Without pushed and disabled icons the normal one stands in, greyed when disabled.
    ASSERT_TRUE(button.SetIconHandles(16, 16, SolidIcon(normal), nullptr, nullptr, FALSE));
    EXPECT_EQ(normal, DrawnCentre(button, ODS_SELECTED));
    COLORREF greyed = DrawnCentre(button, ODS_DISABLED);
    EXPECT_NE(normal, greyed);
    EXPECT_EQ(GetRValue(greyed), GetGValue(greyed));
}

TEST(VxButtonTest, MissingIconsAreRefused)
{
    CVxButton button;
    EXPECT_FALSE(button.SetIconIds(16, 16, 9999));
    EXPECT_FALSE(button.SetIcons(16, 16, "NO_SUCH_ICON"));
    // A named pushed icon that is missing fails even when the normal one loads.
    EXPECT_FALSE(button.SetIcons(16, 16, MAKEINTRESOURCEA(9999), "NO_SUCH_ICON"));
    EXPECT_EQ(RGB(255, 255, 255), DrawnCentre(button, 0));
}

TEST(VxButtonTest, DrawsItsIconInTheWindow)
{
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CVxButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 40), &parent, 70));
    ASSERT_TRUE(button.SetIconHandles(16, 16, SolidIcon(RGB(200, 10, 10)), nullptr, nullptr, TRUE));
    button.UpdateWindow();
    HDC dc = ::GetDC(button.m_hWnd);
    EXPECT_EQ(RGB(200, 10, 10), ::GetPixel(dc, 20, 15));
    ::ReleaseDC(button.m_hWnd, dc);
}

} // namespace
