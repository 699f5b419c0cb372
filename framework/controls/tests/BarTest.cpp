// Tool bars and status bars in a frame: loading from resources, command states through CCmdUI
// (bars and the frame's menu popups), pane texts and widths, and the frame's layout of its bars.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "BarTestResources.h"
#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CMenu.h"
#include "CStatusBar.h"
#include "CToolBar.h"
#include "KfwMessages.h"

namespace {

// Command One has a handler but no update handler, Two has an update handler alone, and Three has
// neither. The tests set the fields and then trigger an update, since the handlers read them at
// that moment.
class TestFrame : public CFrameWnd
{
public:
    BOOL twoEnabled = TRUE;
    BOOL twoChecked = TRUE;
    const char* numText = "42";

    void OnOne() {}
    void OnUpdateTwo(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(twoEnabled);
        pCmdUI->SetCheck(twoChecked ? 1 : 0);
    }
    void OnUpdateNum(CCmdUI* pCmdUI) { pCmdUI->SetText(numText); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
    ON_COMMAND(ID_BAR_ONE, OnOne)
    ON_UPDATE_COMMAND_UI(ID_BAR_TWO, OnUpdateTwo)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateNum)
END_MESSAGE_MAP()

// A child's rectangle in its parent's client coordinates.
CRect PlaceOf(const CWnd& child)
{
    // The rectangle arrives in screen coordinates and is mapped as two points, its corners, into
    // the parent's client area.
    CRect rect;
    ::GetWindowRect(child.m_hWnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child.m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class BarTest : public ::testing::Test
{
protected:
    // The bars are locals of the test bodies, so they are destroyed before this frame, their
    // parent.
    TestFrame frame;

    void SetUp() override
    {
        // The outer size is 400 by 300 (450 - 50 by 350 - 50). The client area is smaller by
        // borders, caption and menu, so the tests ask for it instead of computing it.
        ASSERT_TRUE(frame.Create("Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, CRect(50, 50, 450, 350),
                                 nullptr, IDM_BAR_TEST));
    }
};

// ---- tool bar ----

TEST_F(BarTest, ToolBarLoadsButtonsAndImagesFromItsResource)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_BAR_TEST));
    ASSERT_EQ(4, bar.GetCount());
    // The expected order is that of the tool-bar resource, with the separator counting as a button
    // of id 0.
    const UINT ids[] = {ID_BAR_ONE, ID_SEPARATOR, ID_BAR_TWO, ID_BAR_THREE};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ids[i], bar.GetItemID(i)) << i;
    // The low word of a button's style is the control's style and the high word its state, so the
    // mask drops the state before the comparison.
    EXPECT_EQ(TBBS_SEPARATOR, bar.GetButtonStyle(1) & 0xFFFFu);
    EXPECT_EQ(2, bar.CommandToIndex(ID_BAR_TWO));

    // The separator takes no image: the buttons take the bitmap's three images in order.
    TBBUTTON button = {};
    bar.SendMessage(TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&button));
    // Index 3 is the third real button, because the separator sits at index 1; counted from zero
    // its image is 2.
    EXPECT_EQ(2, button.iBitmap);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST));
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(3, ImageList_GetImageCount(images));
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(16, cx);
    EXPECT_EQ(15, cy);

    // Light grey is transparent: drawn on white, the grey corner stays white, the rest is red.
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen's DC, because one made from a fresh memory DC would be
    // monochrome and lose the red.
    HBITMAP target = ::CreateCompatibleBitmap(screen, 16, 15);
    ::ReleaseDC(nullptr, screen);
    // The previous bitmap is kept so it can be selected back: a bitmap must not be deleted while a
    // DC holds it.
    HGDIOBJ old = ::SelectObject(dc, target);
    RECT all = {0, 0, 16, 15};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(images, 0, dc, 0, 0, ILD_NORMAL);
    // Pixel (0, 0) lies in the grey corner and shows the white laid down before; (5, 5) lies in
    // the first image's red part.
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc, 5, 5));
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

TEST_F(BarTest, ToolBarRefusesAResourceWithoutItsBitmap)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    // Loading has to report failure both for a tool-bar resource that has no bitmap and for an id
    // that the test resources do not define.
    EXPECT_FALSE(bar.LoadToolBar(IDR_BAR_TEST_NO_BITMAP));
    EXPECT_FALSE(bar.LoadToolBar(999));
}

// Every case changes the frame's answer for Two, sends one update and then compares two views of
// the result: the state held by the control and the style reported by the bar.
TEST_F(BarTest, ToolBarButtonsReportCommandStatesThroughCmdUI)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_BAR_TEST));

    struct Case
    {
        BOOL twoEnabled;
        BOOL twoChecked;
        BOOL expectTwoEnabled;
        BOOL expectTwoChecked;
    };
    // The third case shows that the two states are independent: a button can be disabled and still
    // be checked.
    const Case cases[] = {
        {TRUE, TRUE, TRUE, TRUE},
        {TRUE, FALSE, TRUE, FALSE},
        {FALSE, TRUE, FALSE, TRUE},
    };
    for (const Case& c : cases)
    {
        frame.twoEnabled = c.twoEnabled;
        frame.twoChecked = c.twoChecked;
        // The idle update the message loop sends, with "disable when nobody handles it".
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        // One has a handler, Three none.
        EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, ID_BAR_ONE));
        EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_BAR_THREE));
        // TBBS_DISABLED is the control's enabled bit with its sense inverted, so a clear bit here
        // means the button is enabled.
        EXPECT_EQ(0u, bar.GetButtonStyle(0) & TBBS_DISABLED);
        EXPECT_NE(0u, bar.GetButtonStyle(3) & TBBS_DISABLED);
        // Comparing with zero reduces the control's answer to true or false before it is matched
        // with the expected BOOL.
        EXPECT_EQ(c.expectTwoEnabled, bar.SendMessage(TB_ISBUTTONENABLED, ID_BAR_TWO) != 0) << c.twoEnabled;
        EXPECT_EQ(c.expectTwoChecked, bar.SendMessage(TB_ISBUTTONCHECKED, ID_BAR_TWO) != 0) << c.twoChecked;
        EXPECT_EQ(c.expectTwoChecked, (bar.GetButtonStyle(2) & TBBS_CHECKED) != 0);
    }
    // Without "disable when nobody handles it" a button nobody handles keeps its state.
    bar.SetButtonStyle(3, bar.GetButtonStyle(3) & ~TBBS_DISABLED);
    // The loop left Three disabled, so the line above enables it by hand. This update must then
    // leave that state alone.
    bar.OnUpdateCmdUI(&frame, FALSE);
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, ID_BAR_THREE));
}

// ---- status bar ----

std::string PaneTextOf(CStatusBar& bar, int index)
{
    // The text is read from the control itself, whereas GetPaneText asks the bar object.
    // SB_GETTEXTA is given no buffer size, so pane texts in these tests must stay below 128
    // characters.
    char text[128] = "";
    bar.SendMessage(SB_GETTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(BarTest, StatusBarPanesTakeIndicatorTextsAndNewTexts)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    ASSERT_TRUE(bar.SetIndicators(indicators, 3));
    ASSERT_EQ(3, bar.GetCount());
    EXPECT_EQ(2, bar.CommandToIndex(ID_INDICATOR_NUM));
    EXPECT_STREQ("CAP", bar.GetPaneText(1));
    EXPECT_EQ("NUM", PaneTextOf(bar, 2));
    // No SetPaneInfo call has been made yet, so the stretch style of the first pane comes from
    // SetIndicators.
    EXPECT_NE(0u, bar.GetPaneStyle(0) & SBPS_STRETCH);

    EXPECT_TRUE(bar.SetPaneText(0, "Ready"));
    EXPECT_EQ("Ready", PaneTextOf(bar, 0));
    EXPECT_STREQ("Ready", bar.GetPaneText(0));
    // With three panes the valid indexes are 0 to 2; the nearest values on both sides must be
    // refused, not clamped.
    EXPECT_FALSE(bar.SetPaneText(3, "Beyond"));
    EXPECT_FALSE(bar.SetPaneText(-1, "Before"));

    // An indicator nobody handles is disabled; one with a handler takes its text.
    bar.OnUpdateCmdUI(&frame, TRUE);
    // Pane 1 has no update handler in the frame and the update is told to disable such panes. Pane
    // 2 is handled by OnUpdateNum, which sets a text and so counts as a handler.
    EXPECT_NE(0u, bar.GetPaneStyle(1) & SBPS_DISABLED);
    EXPECT_EQ(0u, bar.GetPaneStyle(2) & SBPS_DISABLED);
    EXPECT_EQ("42", PaneTextOf(bar, 2));
    frame.numText = "7";
    bar.OnUpdateCmdUI(&frame, TRUE);
    EXPECT_EQ("7", PaneTextOf(bar, 2));
    // The first pane has the separator's id, which stands for no command, so two updates have left
    // its text alone.
    EXPECT_EQ("Ready", PaneTextOf(bar, 0));
}

TEST_F(BarTest, StatusBarStretchingPaneTakesTheRoomTheFixedPanesLeave)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    ASSERT_TRUE(bar.SetIndicators(indicators, 3));
    // Lays the bar out in the frame before its panes are measured against its client width.
    frame.RecalcLayout();
    bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    bar.SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_NORMAL, 50);
    bar.SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_NORMAL, 30);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(static_cast<UINT>(ID_INDICATOR_CAPS), id);
    EXPECT_EQ(50, width);

    // SB_GETPARTS returns the number of parts and fills in their right edges, so the width of a
    // pane is the difference between its edge and the one before it.
    auto edges = [&bar] {
        std::vector<int> parts(3);
        EXPECT_EQ(3, bar.SendMessage(SB_GETPARTS, 3, reinterpret_cast<LPARAM>(parts.data())));
        return parts;
    };
    // Each fixed pane is its text width and its borders wide; the first pane takes the rest.
    CRect client;
    bar.GetClientRect(&client);
    std::vector<int> parts = edges();
    int fixedOne = parts[1] - parts[0];
    int fixedTwo = parts[2] - parts[1];
    // Both fixed panes get the same allowance for borders, so it cancels out: 50 - 30 = 20.
    EXPECT_EQ(20, fixedOne - fixedTwo);
    EXPECT_GT(fixedTwo, 30);
    // The last edge has to be a real coordinate; the control would report -1 for a part that
    // simply runs to the right border.
    EXPECT_EQ(client.Width(), parts[2]);

    // A wider frame gives the stretching pane all the new room.
    frame.SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    // Resizing the frame is enough: its layout has already resized the bar when SetWindowPos
    // returns, without a call to RecalcLayout.
    bar.GetClientRect(&client);
    parts = edges();
    EXPECT_EQ(client.Width(), parts[2]);
    EXPECT_EQ(fixedOne, parts[1] - parts[0]);
    EXPECT_EQ(fixedTwo, parts[2] - parts[1]);

    // The stretching pane never gets narrower than its own width: the fixed panes move right.
    bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 300);
    parts = edges();
    EXPECT_GE(parts[0], 300);
    EXPECT_EQ(fixedOne, parts[1] - parts[0]);
}

// ---- frame layout ----

TEST_F(BarTest, FramePlacesBarsAlongItsEdgesAndThePaneBetween)
{
    CToolBar tools;
    ASSERT_TRUE(tools.Create(&frame));
    ASSERT_TRUE(tools.LoadToolBar(IDR_BAR_TEST));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_NUM};
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    // A plain static control serves as the pane. What makes the frame lay it out is its child id,
    // AFX_IDW_PANE_FIRST.
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
    // The bars were created without naming an id, so finding them here also checks the default ids
    // of both classes.
    EXPECT_EQ(&tools, frame.GetControlBar(AFX_IDW_TOOLBAR));
    EXPECT_EQ(&status, frame.GetControlBar(AFX_IDW_STATUS_BAR));

    // The first width equals the starting one, but the height goes from 300 to 320, so even the
    // first round is a real change of size. The later rounds shrink and then widen the frame.
    for (int width : {400, 300, 520})
    {
        frame.SetWindowPos(nullptr, 0, 0, width, 320, SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        frame.GetClientRect(&client);
        CRect top = PlaceOf(tools);
        CRect bottom = PlaceOf(status);
        CRect middle = PlaceOf(pane);
        // The bar spans the client width, and its height is the one it asks for itself through
        // CalcFixedLayout.
        EXPECT_EQ(CRect(0, 0, client.right, tools.CalcFixedLayout(TRUE, TRUE).cy), top) << width;
        // The button images are 15 pixels high, so a bar that shows them whole with some margin
        // must be higher.
        EXPECT_GT(top.Height(), 15);
        EXPECT_EQ(client.bottom, bottom.bottom);
        EXPECT_EQ(client.right, bottom.right);
        EXPECT_GT(bottom.Height(), 0);
        // The pane starts where the tool bar ends and stops where the status bar begins, without
        // gap or overlap.
        EXPECT_EQ(CRect(0, top.bottom, client.right, bottom.top), middle);
        EXPECT_EQ(middle, frame.GetPaneRect());
    }

    // A hidden bar gives its room back to the pane.
    frame.ShowControlBar(&tools, FALSE);
    EXPECT_EQ(0, PlaceOf(pane).top);
    frame.ShowControlBar(&tools, TRUE);
    EXPECT_EQ(PlaceOf(tools).bottom, PlaceOf(pane).top);

    // A destroyed bar leaves the frame's list.
    status.DestroyWindow();
    // The status object still exists here, only its window is gone, so a list that went by objects
    // would still find it.
    EXPECT_EQ(nullptr, frame.GetControlBar(AFX_IDW_STATUS_BAR));
    // The layout is run explicitly, so the check below does not depend on whether destroying a bar
    // triggers one.
    frame.RecalcLayout();
    CRect client;
    frame.GetClientRect(&client);
    EXPECT_EQ(client.bottom, PlaceOf(pane).bottom);
}

// ---- menu popups ----

TEST_F(BarTest, FrameMenuPopupTakesCommandStatesWhenItOpens)
{
    HMENU popup = ::GetSubMenu(::GetMenu(frame.m_hWnd), 0);
    ASSERT_NE(nullptr, popup);
    struct Case
    {
        BOOL twoEnabled;
        BOOL twoChecked;
    };
    for (const Case& c : {Case{TRUE, TRUE}, Case{FALSE, FALSE}, Case{TRUE, FALSE}})
    {
        frame.twoEnabled = c.twoEnabled;
        frame.twoChecked = c.twoChecked;
        // Sending the message by hand runs the same update as opening the menu, without showing a
        // popup that would wait for input.
        frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        // One has no update handler, but its command handler is enough to keep the item enabled;
        // Three has neither and is grayed.
        EXPECT_EQ(0u, ::GetMenuState(popup, ID_BAR_ONE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
        EXPECT_NE(0u, ::GetMenuState(popup, ID_BAR_THREE, MF_BYCOMMAND) & MF_GRAYED);
        UINT two = ::GetMenuState(popup, ID_BAR_TWO, MF_BYCOMMAND);
        EXPECT_EQ(!c.twoEnabled, (two & MF_GRAYED) != 0);
        EXPECT_EQ(c.twoChecked, (two & MF_CHECKED) != 0);
    }
    // Without automatic disabling, an item nobody handles is left enabled.
    frame.m_bAutoMenuEnable = FALSE;
    ::EnableMenuItem(popup, ID_BAR_THREE, MF_BYCOMMAND | MF_ENABLED);
    // The loop left Three grayed, so it was enabled by hand first; with m_bAutoMenuEnable off the
    // update must not gray it again.
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(0u, ::GetMenuState(popup, ID_BAR_THREE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(BarTest, PopupLentToAnObjectOfItsOwnIsWrappedAgainWhenGivenBack)
{
    HMENU popup = ::GetSubMenu(::GetMenu(frame.m_hWnd), 0);
    ASSERT_NE(nullptr, popup);
    // No permanent object owns the popup, so FromHandle supplies a temporary wrapper for it.
    CMenu* temporary = CMenu::FromHandle(popup);
    ASSERT_EQ(popup, temporary->m_hMenu);
    {
        CMenu own;
        // Detach empties the temporary wrapper before own takes the handle, so the popup has one
        // object at a time.
        ASSERT_TRUE(own.Attach(temporary->Detach()));
        EXPECT_EQ(&own, CMenu::FromHandle(popup));
        // The handle is released before own goes out of scope, which leaves the popup without an
        // object, as at the start.
        own.Detach();
    }
    // The wrapper emptied by the earlier Detach must not come back with a null handle; the popup
    // has to be wrapped afresh.
    EXPECT_EQ(popup, CMenu::FromHandle(popup)->m_hMenu);
    // The frame's popup update works on it again.
    frame.twoEnabled = FALSE;
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_NE(0u, ::GetMenuState(popup, ID_BAR_TWO, MF_BYCOMMAND) & MF_GRAYED);
}

} // namespace
