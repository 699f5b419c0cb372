// The spin control and the value combo driven by mouse and key messages: the notifications
// each sends its parent, in order, the middle-zone drag and its release, and the combo's range
// keeping.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "CVxValueCombo.h"
#include "ControlTestSupport.h"

namespace {

// Drives the controls with SendMessage, so each message has been handled before the next line runs
// and the checks need no message loop. Both fixtures create a real parent window that records what
// it is sent, then clear the record, so a test sees just what its own messages caused. Mouse
// positions are client coordinates packed into an LPARAM. The parent outlives the controls, being
// declared before the spin and outside the tests that hold a combo.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

class SpinTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxSpinCtrl spin{TRUE};

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 70), &parent, 201));
        spin.SetRange(0, 100);
        spin.SetPos(50);
        parent.Clear();
    }
};

TEST_F(SpinTest, MiddleZoneDragReportsInOrderAndReleasesOnce)
{
    // 60 pixels long: the middle zone is [28, 32].
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 30));
    EXPECT_EQ(3, spin.GetPressedPart());
    EXPECT_EQ(spin.m_hWnd, ::GetCapture());
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 20)); // ten pixels up
    // One unit per pixel, with upwards adding: 50 plus the ten pixels from 30 to 20 gives 60.
    EXPECT_EQ(60, spin.GetPos());
    spin.SendMessage(WM_LBUTTONUP, 0, At(10, 20));
    EXPECT_EQ(0, spin.GetPressedPart());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(60, spin.GetPos());
    std::vector<UINT> expected = {4, 1, 2, 3};
    EXPECT_EQ(expected, parent.Codes());
    // The drag also reported its track to the parent.
    std::vector<UINT> scroll = parent.Codes(WM_VSCROLL);
    // One move gives one WM_VSCROLL; neither the press nor the release adds another.
    ASSERT_EQ(1u, scroll.size());
    EXPECT_EQ(static_cast<UINT>(SB_THUMBTRACK), scroll[0]);
}

TEST_F(SpinTest, LosingTheCaptureEndsTheDrag)
{
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 30));
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 40));
    EXPECT_EQ(40, spin.GetPos());
    ::SetCapture(parent.m_hWnd);
    ::ReleaseCapture();
    // Giving the capture to the parent takes it from the spin without any button-up. The drag must
    // still end, with the same four codes as a normal release.
    EXPECT_EQ(0, spin.GetPressedPart());
    std::vector<UINT> expected = {4, 1, 2, 3};
    EXPECT_EQ(expected, parent.Codes());
}

TEST_F(SpinTest, ProportionalDragOnlyWithMappingOne)
{
    spin.m_nDragMapping = 1;
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 30));
    POINT top = {10, 30};
    // Afterwards top.y is the screen position of client y 30, so client y 30 - top.y is screen y
    // 0. With top.y at 200 that is -170, carried as a signed value in 16 bits of the LPARAM.
    spin.ClientToScreen(&top);
    // To the top of the screen: the maximum.
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 30 - top.y));
    EXPECT_EQ(100, spin.GetPos());
    spin.SendMessage(WM_LBUTTONUP, 0, At(10, 30 - top.y));
    EXPECT_EQ(100, spin.GetPos());
}

class ValueComboTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the
    // test that called it.
    void Make(CVxValueCombo& combo, int mode)
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(combo.Create(&parent, CRect(10, 10, 110, 32), "Value", 301, mode));
        parent.Clear();
    }
    static void Type(CWnd& edit, const char* keys)
    {
        // The cast keeps a byte above 127 from being sign-extended in the WPARAM.
        for (const char* k = keys; *k; ++k)
            edit.SendMessage(WM_CHAR, static_cast<unsigned char>(*k), 1);
    }
};

TEST_F(ValueComboTest, OutOfRangeTextIsShownThenClampedWhenLeaving)
{
    CVxValueCombo combo(0, 100, 10);
    Make(combo, 0);
    CVxEditCtrl& edit = combo.GetEdit();
    // Selects the initial 10, so the first key replaces it instead of being added to it.
    edit.SetSel(0, -1);
    Type(edit, "150");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(CString("150"), text);
    // While typing, GetValue follows the text even outside 0 to 100; the range is enforced when
    // the focus leaves.
    EXPECT_EQ(150, combo.GetValue());
    // "1" and "15" were taken on the way, "150" was not.
    ASSERT_EQ(2u, parent.events.size());
    EXPECT_EQ(15, parent.events[1].value);
    parent.Clear();
    edit.SendMessage(WM_KILLFOCUS);
    edit.GetWindowText(text);
    EXPECT_EQ(CString("100"), text);
    ASSERT_EQ(2u, parent.events.size());
    EXPECT_EQ(1u, parent.events[0].code);
    EXPECT_EQ(100, parent.events[0].value);
    // The corrected value is reported first, and code 33 follows it.
    EXPECT_EQ(33u, parent.events[1].code);
    EXPECT_EQ(301u, parent.events[1].id);
}

TEST_F(ValueComboTest, NegativeRangeAllowsTheSignAndLimitsTheText)
{
    CVxValueCombo combo(-50, 50, 0);
    Make(combo, 0);
    EXPECT_EQ(4u, combo.GetEdit().GetLimitText());
    combo.GetEdit().SetSel(0, -1);
    // The minus typed after the 7 changes the sign instead of landing at the caret: 7 becomes -7.
    Type(combo.GetEdit(), "7-");
    EXPECT_EQ(-7, combo.GetValue());
    EXPECT_EQ(-7, parent.events.back().value);
    // Clearing and leaving shows the minimum.
    combo.GetEdit().SetWindowText("");
    // Drops whatever clearing the text reported, so the last event belongs to the focus loss.
    parent.Clear();
    combo.GetEdit().SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(-50, combo.GetValue());
    EXPECT_EQ(33u, parent.events.back().code);
}

TEST_F(ValueComboTest, NotifyModes)
{
    CVxValueCombo quiet(0, 100, 10);
    Make(quiet, CVxValueCombo::kNotifyNone);
    quiet.SetValue(20);
    quiet.GetEdit().SendMessage(WM_KILLFOCUS);
    // This mode also silences code 33 on leaving, though the value still changes.
    EXPECT_TRUE(parent.events.empty());
    EXPECT_EQ(20, quiet.GetValue());
}

TEST_F(ValueComboTest, DraggingTheSpinReportsOnlyAtTheReleaseInModeTwo)
{
    CVxValueCombo combo(0, 100, 50);
    Make(combo, CVxValueCombo::kNotifyOnRelease);
    CVxSpinCtrl& spin = combo.GetSpin();
    CRect client;
    spin.GetClientRect(&client);
    int middle = client.Height() / 2;
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, middle));
    // Fatal, because without a middle-zone press the moves are no drag and the empty record below
    // would prove nothing.
    ASSERT_EQ(3, spin.GetPressedPart());
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(2, middle - 5));
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(2, middle - 10));
    EXPECT_TRUE(parent.events.empty());
    spin.SendMessage(WM_LBUTTONUP, 0, At(2, middle - 10));
    ASSERT_EQ(1u, parent.events.size());
    EXPECT_EQ(1u, parent.events[0].code);
    EXPECT_EQ(combo.GetValue(), parent.events[0].value);
    EXPECT_GT(combo.GetValue(), 50);
}

} // namespace
