// The checkable group box (children follow its caption, nested boxes keep their own state,
// radio boxes exclude each other), the sorting list and what it tells its parent, the image
// list from a bitmap resource and the colour preview.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CEdit.h"
#include "CVxCheckableGroupBox.h"
#include "CVxColorPreviewCtrl.h"
#include "CVxImageList.h"
#include "CVxListCtrl.h"
#include "ControlTestResources.h"
#include "ControlTestSupport.h"

namespace {

// Fixture for the check boxes that sit in a group box's caption. Boxes and buttons are all created
// as children of the same parent window, so what belongs to a box is decided by where it lies, not
// by window parentage.
class GroupBoxTest : public ::testing::Test
{
protected:
    RecordingParent parent;

    void SetUp() override { ASSERT_TRUE(parent.CreateTop(500, 400)); }

    // Creates a plain group box and then gives it a caption button of the given style. A failed
    // assertion leaves only this helper, not the calling test.
    void MakeBox(CVxCheckableGroupBox& box, const char* text, const RECT& rect, UINT id, int style)
    {
        ASSERT_TRUE(box.Create(text, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, rect, &parent, id));
        box.CreateCheckButton(style);
    }
    // The button becomes a sibling of the boxes; its rectangle alone puts it inside or outside one
    // of them.
    void MakeButton(CButton& button, const RECT& rect, UINT id)
    {
        ASSERT_TRUE(button.Create("x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, &parent, id));
    }
    static void Click(CVxCheckableGroupBox& box)
    {
        // The click goes to the caption button, a child window of the box, so the box has to react
        // to its caption's notification just as with a real mouse click.
        HWND caption = ::GetDlgItem(box.m_hWnd, CVxCheckableGroupBox::kCaptionId);
        ASSERT_NE(nullptr, caption);
        ::SendMessageA(caption, BM_CLICK, 0, 0);
    }
};

TEST_F(GroupBoxTest, ChildrenFollowTheCaptionAndNestedBoxesKeepTheirOwnState)
{
    CVxCheckableGroupBox outer;
    // Created without MakeBox so that the state before any caption button exists, reported as -1,
    // can be checked.
    ASSERT_TRUE(outer.Create("Options", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 300, 250), &parent, 10));
    EXPECT_EQ(-1, outer.GetCheck());
    outer.CreateCheckButton(BS_PUSHBUTTON); // not a caption style: still none
    EXPECT_EQ(-1, outer.GetCheck());
    outer.CreateCheckButton(BS_AUTOCHECKBOX);
    EXPECT_EQ(BST_UNCHECKED, outer.GetCheck());

    CButton inside;
    MakeButton(inside, CRect(20, 40, 100, 60), 11);
    // Lies wholly inside outer, and deep lies inside both boxes. The button outside starts at x =
    // 320, beyond outer's right edge at 300.
    CVxCheckableGroupBox nested;
    MakeBox(nested, "More", CRect(20, 80, 290, 240), 12, BS_AUTOCHECKBOX);
    CButton deep;
    MakeButton(deep, CRect(30, 120, 100, 140), 13);
    CButton outside;
    MakeButton(outside, CRect(320, 20, 400, 40), 14);

    // One combination of the two checks with the enabled states it must give. The deep button is
    // enabled only when both boxes are checked.
    struct Case
    {
        int outerCheck;
        int nestedCheck;
        BOOL insideEnabled;
        BOOL nestedEnabled;
        BOOL deepEnabled;
    };
    const Case cases[] = {
        {BST_UNCHECKED, BST_CHECKED, FALSE, FALSE, FALSE},
        {BST_CHECKED, BST_UNCHECKED, TRUE, TRUE, FALSE},
        {BST_CHECKED, BST_CHECKED, TRUE, TRUE, TRUE},
        {BST_UNCHECKED, BST_UNCHECKED, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases)
    {
        // The nested box is set first, so setting outer comes last and must respect it. In the
        // second case outer goes from unchecked to checked: inside and nested become enabled, but
        // deep stays disabled because nested is unchecked.
        nested.SetCheck(c.nestedCheck);
        outer.SetCheck(c.outerCheck);
        EXPECT_EQ(c.insideEnabled, inside.IsWindowEnabled()) << c.outerCheck << c.nestedCheck;
        EXPECT_EQ(c.nestedEnabled, nested.IsWindowEnabled()) << c.outerCheck << c.nestedCheck;
        EXPECT_EQ(c.deepEnabled, deep.IsWindowEnabled()) << c.outerCheck << c.nestedCheck;
        EXPECT_TRUE(outside.IsWindowEnabled());
        // The box answers check messages for its caption.
        EXPECT_EQ(c.outerCheck, outer.SendMessage(BM_GETCHECK));
    }
}

TEST_F(GroupBoxTest, CaptionClickUpdatesChildrenThenTellsTheParent)
{
    CVxCheckableGroupBox box;
    MakeBox(box, "Sound", CRect(10, 10, 300, 150), 20, BS_AUTOCHECKBOX);
    CButton inside;
    MakeButton(inside, CRect(20, 40, 100, 60), 21);
    box.SetCheck(BST_UNCHECKED);
    EXPECT_FALSE(inside.IsWindowEnabled());
    // Drops whatever creation and SetCheck sent, so that the events below come from the click
    // alone.
    parent.Clear();

    Click(box);
    EXPECT_EQ(BST_CHECKED, box.GetCheck());
    EXPECT_TRUE(inside.IsWindowEnabled());
    // Fatal on failure, because the following lines index events[0]. Exactly one event also means
    // the caption's own click is not passed on as a second one.
    ASSERT_EQ(1u, parent.events.size());
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), parent.events[0].message);
    // The parent sees the id of the box, 20, and not the caption's id.
    EXPECT_EQ(20u, parent.events[0].id);
    EXPECT_EQ(static_cast<UINT>(BN_CLICKED), parent.events[0].code);

    // Disabling the box disables its caption and so its children.
    box.EnableWindow(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box.m_hWnd, CVxCheckableGroupBox::kCaptionId)));
    EXPECT_FALSE(inside.IsWindowEnabled());
    // The box is still checked from the click, so enabling it again is enough to bring its child
    // back.
    box.EnableWindow(TRUE);
    EXPECT_TRUE(inside.IsWindowEnabled());
}

TEST_F(GroupBoxTest, RadioBoxesOfOneGroupExcludeEachOther)
{
    CVxCheckableGroupBox first;
    CVxCheckableGroupBox second;
    CVxCheckableGroupBox other;
    MakeBox(first, "Screen", CRect(10, 10, 200, 100), 30, BS_AUTORADIOBUTTON);
    MakeBox(second, "Window", CRect(10, 110, 200, 200), 31, BS_AUTORADIOBUTTON);
    MakeBox(other, "Region", CRect(10, 210, 200, 300), 32, BS_AUTORADIOBUTTON);
    // Exclusion works among boxes with the same m_nGroup. The third box has the same parent and
    // style but another number, so it must keep its check.
    first.m_nGroup = second.m_nGroup = 1;
    other.m_nGroup = 2;
    CButton inFirst;
    CButton inSecond;
    MakeButton(inFirst, CRect(20, 40, 100, 60), 33);
    MakeButton(inSecond, CRect(20, 140, 100, 160), 34);
    // Sets the starting state directly: first and other are both checked, which is allowed as they
    // are in different groups.
    first.SetCheck(BST_CHECKED);
    second.SetCheck(BST_UNCHECKED);
    other.SetCheck(BST_CHECKED);
    EXPECT_TRUE(inFirst.IsWindowEnabled());
    EXPECT_FALSE(inSecond.IsWindowEnabled());

    Click(second);
    EXPECT_EQ(BST_CHECKED, second.GetCheck());
    // Nothing in the test unchecks first; the click on second must do it, and must disable first's
    // child as well.
    EXPECT_EQ(BST_UNCHECKED, first.GetCheck());
    EXPECT_EQ(BST_CHECKED, other.GetCheck());
    EXPECT_TRUE(inSecond.IsWindowEnabled());
    EXPECT_FALSE(inFirst.IsWindowEnabled());
}

// ---- list ----

std::vector<std::string> Column(CVxListCtrl& list, int column)
{
    std::vector<std::string> texts;
    int count = static_cast<int>(list.SendMessage(LVM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i)
    {
        char text[64] = "";
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        // The size includes the terminating null, so up to 63 characters of a cell are read.
        item.cchTextMax = sizeof text;
        list.SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

TEST(VxListCtrlTest, HeaderClicksSortByColumnAndTellTheParent)
{
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CVxListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 300, 200), &parent, 40));
    // The rows start unsorted, and the two columns give different orders: beta has size 2, Alpha 3
    // and gamma 1.
    const char* names[] = {"beta", "Alpha", "gamma"};
    const char* sizes[] = {"2", "3", "1"};
    for (int column = 0; column < 2; ++column)
    {
        LVCOLUMNA col = {};
        col.mask = LVCF_WIDTH | LVCF_TEXT;
        col.cx = 100;
        // The structure wants a non-const pointer, but inserting only reads the text.
        col.pszText = const_cast<char*>(column ? "Size" : "Name");
        list.SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col));
    }
    for (int i = 0; i < 3; ++i)
    {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<char*>(names[i]);
        // Gives the rows the values 100, 101 and 102, by which each can be recognised after it has
        // moved.
        item.lParam = i + 100;
        int index = static_cast<int>(list.SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        // The insert message sets only the first column, so the size follows in a second message,
        // using the row index that the insert returned.
        LVITEMA sub = {};
        sub.iSubItem = 1;
        sub.pszText = const_cast<char*>(sizes[i]);
        list.SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
    }

    // The cases run in order on the same list and build on each other. A first click on a column
    // sorts ascending, a second on the same column reverses it, and a change of column starts
    // ascending again.
    struct Case
    {
        int column;
        std::vector<std::string> names;
        BOOL ascending;
    };
    const Case cases[] = {
        {0, {"Alpha", "beta", "gamma"}, TRUE},
        {0, {"gamma", "beta", "Alpha"}, FALSE},
        {1, {"gamma", "beta", "Alpha"}, TRUE}, // sizes 1, 2, 3
        {1, {"Alpha", "beta", "gamma"}, FALSE},
    };
    for (const Case& c : cases)
    {
        parent.Clear();
        // Builds the notification a header click would produce and sends it to the parent, so the
        // test also needs the parent to hand it back to the list. For a column click iItem is -1
        // and iSubItem holds the column.
        NMLISTVIEW click = {};
        click.hdr.hwndFrom = list.m_hWnd;
        click.hdr.idFrom = 40;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = c.column;
        parent.SendMessage(WM_NOTIFY, 40, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(c.names, Column(list, 0)) << c.column;
        EXPECT_EQ(c.ascending, list.IsSortAscending());
        std::vector<UINT> codes = parent.Codes();
        // Other notifications may be recorded too, so only the sorted code is counted; it must
        // come once per click.
        EXPECT_EQ(1, std::count(codes.begin(), codes.end(), CVxListCtrl::kSortedCode));
        // Item data stay with their items.
        for (int i = 0; i < 3; ++i)
        {
            LVITEMA item = {};
            item.mask = LVIF_PARAM;
            item.iItem = i;
            list.SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
            std::string name = Column(list, 0)[static_cast<size_t>(i)];
            // Finds the insertion index from the name. After the first case the top row is
            // "Alpha", index 1, so its data must be 101.
            int original = name == "beta" ? 0 : name == "Alpha" ? 1 : 2;
            EXPECT_EQ(original + 100, item.lParam) << name;
        }
    }
}

// ---- image list and colour preview ----

TEST(VxImageListTest, FillsFromABitmapWithItsMask)
{
    CVxImageList images;
    // Cuts the strip into three images of 16 by 15 pixels, with the light grey 192, 192, 192 as
    // the transparent colour.
    ASSERT_TRUE(images.CreateFromBitmap(IDB_TEST_STRIP, 16, 15, 3, RGB(192, 192, 192), ILC_COLOR24));
    EXPECT_EQ(3, ImageList_GetImageCount(images.m_hImageList));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
    // target without colour.
    HBITMAP target = ::CreateCompatibleBitmap(screen, 16, 15);
    ::ReleaseDC(nullptr, screen);
    // The old bitmap is kept so it can be selected back before target is deleted; a bitmap still
    // selected into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, target);
    RECT all = {0, 0, 16, 15};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(images.m_hImageList, 2, dc, 0, 0, ILD_NORMAL);
    // The corner of the last image is masked, so the white fill shows through, while the pixel at
    // 8, 8 is drawn in the image's blue.
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 0, 0));
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 8, 8));
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);

    // With a resource id that cannot be loaded, the call must report failure.
    CVxImageList missing;
    EXPECT_FALSE(missing.CreateFromBitmap(999, 16, 15, 3, RGB(192, 192, 192), ILC_COLOR24));
}

TEST(VxColorPreviewTest, ShowsItsColourAtOnce)
{
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CVxColorPreviewCtrl preview;
    ASSERT_TRUE(preview.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 50));
    // The last two colours have three different components, so swapped channels would be noticed.
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 128, 0), RGB(12, 34, 56)})
    {
        EXPECT_TRUE(preview.SetColor(color));
        // No messages are pumped after SetColor, so the new colour must already be on the window
        // when it returns.
        HDC dc = ::GetDC(preview.m_hWnd);
        EXPECT_EQ(color, ::GetPixel(dc, 0, 0));
        // The control is 50 by 30 pixels, so 49, 29 is its last pixel; with 0, 0 this checks that
        // the colour reaches both corners.
        EXPECT_EQ(color, ::GetPixel(dc, 49, 29));
        ::ReleaseDC(preview.m_hWnd, dc);
    }
}

} // namespace
