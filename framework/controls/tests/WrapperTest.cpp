// The common-control wrappers the dialogs use: hot key, combo box with pictures, progress bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "CComboBoxEx.h"
#include "CHotKeyCtrl.h"
#include "CImageList.h"
#include "CProgressCtrl.h"

namespace {

// Gives each test its own visible top-level window. The controls under test are created with
// WS_CHILD, and the system refuses a child window that has no parent.
class WrapperTest : public ::testing::Test
{
protected:
    CWnd parent;

    void SetUp() override
    {
        ASSERT_TRUE(CWnd::RegisterFrameworkClass("KfwWrapperTestParent"));
        ASSERT_TRUE(parent.CreateEx(0, "KfwWrapperTestParent", "wrappers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                    400, 300, nullptr, nullptr));
    }
    // The controls are locals of the test body, so their destructors have run before the parent
    // goes away.
    void TearDown() override { parent.DestroyWindow(); }
};

TEST_F(WrapperTest, HotKeyControlGivesBackTheKeyAndModifiersSet)
{
    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    struct Case
    {
        WORD key;
        WORD modifiers;
    };
    const Case cases[] = {{'D', HOTKEYF_CONTROL | HOTKEYF_SHIFT}, {VK_F12, HOTKEYF_ALT}, {0, 0}};
    for (const Case& c : cases)
    {
        hotKey.SetHotKey(c.key, c.modifiers);
        // Both outputs start at a value that no case uses, so a GetHotKey that leaves them
        // untouched fails even for the 0, 0 case.
        WORD key = 0xFFFF;
        WORD modifiers = 0xFFFF;
        hotKey.GetHotKey(key, modifiers);
        EXPECT_EQ(c.key, key);
        EXPECT_EQ(c.modifiers, modifiers);
        // The one-value form has the key in the low byte and the modifiers in the high byte: 'D'
        // is 0x44 and control with shift is 3, which gives 0x0344.
        EXPECT_EQ(static_cast<DWORD>(MAKEWORD(c.key, c.modifiers)), hotKey.GetHotKey());
    }
}

TEST_F(WrapperTest, ComboBoxWithPicturesKeepsTextsImagesAndSelection)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 2, 0));
    CComboBoxEx combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 40, 200, 200), &parent, 2));
    combo.SetImageList(&images);
    // Index -1 appends, and the result is the index the item got.
    EXPECT_EQ(0, combo.InsertItem(-1, "Screen", 0));
    EXPECT_EQ(1, combo.InsertItem(-1, "Window", 1));
    // Inserting at the front moves the others down: the order is now Region, Screen, Window with
    // images 1, 0, 1.
    EXPECT_EQ(0, combo.InsertItem(0, "Region", 1));
    ASSERT_EQ(3, combo.GetCount());
    EXPECT_STREQ("Region", combo.GetItemText(0));
    EXPECT_STREQ("Window", combo.GetItemText(2));
    EXPECT_EQ(1, combo.GetItemImage(2));
    EXPECT_EQ(0, combo.GetItemImage(1));
    EXPECT_EQ(1, combo.SetCurSel(1));
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_NE(nullptr, combo.GetComboBoxCtrl());
    // The result is the number of items left, not the deleted index.
    EXPECT_EQ(2, combo.DeleteItem(0));
    EXPECT_STREQ("Screen", combo.GetItemText(0));
}

TEST_F(WrapperTest, ProgressBarKeepsItsRangeAndPosition)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 210, 300, 230), &parent, 3));
    // The upper limit does not fit in 16 bits, so this needs the 32-bit range.
    progress.SetRange32(-50, 250000);
    int lower = 0;
    int upper = 0;
    progress.GetRange(lower, upper);
    EXPECT_EQ(-50, lower);
    EXPECT_EQ(250000, upper);
    progress.SetPos(1000);
    // SetPos, OffsetPos and StepIt return the position before the change, so each expectation
    // names the value set by the step before it: 1000, 2000, 2500, then 2600 from GetPos.
    EXPECT_EQ(1000, progress.SetPos(2000));
    EXPECT_EQ(2000, progress.OffsetPos(500));
    EXPECT_EQ(2500, progress.GetPos());
    progress.SetStep(100);
    EXPECT_EQ(2500, progress.StepIt());
    EXPECT_EQ(2600, progress.GetPos());
    progress.SetPos(999999);
    EXPECT_EQ(250000, progress.GetPos()) << "clamped to the range";
}

} // namespace
