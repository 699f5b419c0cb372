// The dialog tool bar: button states through UpdateCmdUI (the bar's own handlers first, then
// the target's), writing back an unchanged button leaves it alone, presses on drop-down
// buttons, and the customize dialog's button information.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "CCmdTarget.h"
#include "CCmdUI.h"
#include "CVxToolBarCtrl.h"
#include "CWinApp.h"
#include "ControlTestResources.h"
#include "ControlTestSupport.h"

namespace {

// The dialog's command handlers: Play enabled and checked, Stop disabled; Open has none.
class Commands : public CCmdTarget
{
public:
    BOOL stopEnabled = FALSE;
    void OnUpdatePlay(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(stopEnabled); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Commands, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_TEST_PLAY, OnUpdatePlay)
    ON_UPDATE_COMMAND_UI(ID_TEST_STOP, OnUpdateStop)
END_MESSAGE_MAP()

// A bar with its own handler for Stop, which wins over the target's.
class OwnStopBar : public CVxToolBarCtrl
{
public:
    void OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnStopBar, CVxToolBarCtrl)
    ON_UPDATE_COMMAND_UI(ID_TEST_STOP, OnUpdateStop)
END_MESSAGE_MAP()

class ToolBarCtrlTest : public ::testing::Test
{
protected:
    RecordingParent parent;

    void SetUp() override { ASSERT_TRUE(parent.CreateTop(400, 200)); }

    void Make(CVxToolBarCtrl& bar, DWORD ctrlStyle = 0)
    {
        ASSERT_TRUE(bar.CreateEx(&parent, ctrlStyle, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), 90));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
        bar.SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER);
        parent.Clear();
    }
};

TEST_F(ToolBarCtrlTest, IsFlatAndTakesStatesThroughUpdateCmdUI)
{
    CVxToolBarCtrl bar;
    Make(bar);
    EXPECT_NE(0u, bar.GetStyle() & TBSTYLE_FLAT);
    EXPECT_FALSE(bar.IsCustomizable());
    Commands commands;
    for (BOOL stop : {FALSE, TRUE})
    {
        commands.stopEnabled = stop;
        bar.UpdateCmdUI(&commands, TRUE);
        EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, ID_TEST_PLAY));
        EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, ID_TEST_PLAY));
        EXPECT_EQ(stop, bar.SendMessage(TB_ISBUTTONENABLED, ID_TEST_STOP) != 0);
        EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_TEST_OPEN)); // nobody handles Open
    }
    OwnStopBar own;
    Make(own);
    commands.stopEnabled = FALSE;
    own.UpdateCmdUI(&commands, TRUE);
    EXPECT_TRUE(own.SendMessage(TB_ISBUTTONENABLED, ID_TEST_STOP));
}

TEST_F(ToolBarCtrlTest, WritingBackAnUnchangedButtonLeavesItAlone)
{
    CVxToolBarCtrl bar;
    Make(bar);
    bar.UpdateWindow();
    TBBUTTON button = {};
    bar.ReadButton(2, &button);
    EXPECT_EQ(ID_TEST_STOP, button.idCommand);
    EXPECT_EQ(0, button.fsState & TBSTATE_ENABLED); // the bar's form: no "disabled" bit
    TBBUTTON same = button;
    bar.WriteButton(2, &same);
    EXPECT_FALSE(::GetUpdateRect(bar.m_hWnd, nullptr, FALSE));

    // Disabled in the bar's form: the control's enabled bit goes, and the button is repainted.
    TBBUTTON disabled = button;
    disabled.fsState |= TBSTATE_ENABLED;
    bar.WriteButton(2, &disabled);
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_TEST_STOP));
    EXPECT_EQ(ID_TEST_STOP, bar.GetItemID(2));
    EXPECT_TRUE(::GetUpdateRect(bar.m_hWnd, nullptr, FALSE));
}

TEST_F(ToolBarCtrlTest, DropDownPartOfAnEnabledButtonReportsToTheMainWindow)
{
    CVxToolBarCtrl bar;
    Make(bar);
    bar.m_dropDownButtons.push_back(0);
    CWinThread* thread = AfxGetApp();
    CWnd* oldMain = thread->m_pMainWnd;
    thread->m_pMainWnd = &parent;
    CRect item;
    bar.GetItemRect(0, &item);
    struct Case
    {
        int x;
        int y;
        BOOL enabled;
        bool reported;
    };
    const Case cases[] = {
        {item.right - 2, item.bottom - 2, TRUE, true},
        {item.left + 2, item.bottom - 2, TRUE, false}, // the left part
        {item.right - 2, item.top + 2, TRUE, false},   // the upper part
        {item.right - 2, item.bottom - 2, FALSE, false},
    };
    for (const Case& c : cases)
    {
        bar.SendMessage(TB_ENABLEBUTTON, ID_TEST_PLAY, c.enabled);
        parent.Clear();
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        std::vector<UINT> codes = parent.Codes();
        bool reported = std::find(codes.begin(), codes.end(), static_cast<UINT>(TBN_DROPDOWN)) != codes.end();
        EXPECT_EQ(c.reported, reported) << c.x << "," << c.y << " enabled " << c.enabled;
    }
    // The drop-down press is consumed: the button never went down.
    thread->m_pMainWnd = oldMain;
    ::ReleaseCapture();
}

TEST_F(ToolBarCtrlTest, CustomizeDialogGetsButtonsFromTheList)
{
    CVxToolBarCtrl bar;
    Make(bar, CCS_ADJUSTABLE);
    EXPECT_TRUE(bar.IsCustomizable());
    static const UINT ids[] = {ID_TEST_PLAY, ID_TEST_STOP, ID_TEST_OPEN};
    bar.m_pCustomizeIds = ids;
    bar.m_nCustomizeCount = 3;
    struct Case
    {
        int index;
        LRESULT result;
        int command;
        const char* text;
    };
    const Case cases[] = {
        {0, TRUE, ID_TEST_PLAY, "Play"},
        {1, TRUE, ID_TEST_STOP, "???"}, // a string without a line break
        {2, TRUE, ID_TEST_OPEN, "???"}, // no string at all
        {3, FALSE, 0, ""},
    };
    for (const Case& c : cases)
    {
        char text[3] = "";
        char wide[32] = "";
        NMTOOLBARA info = {};
        info.hdr.hwndFrom = bar.m_hWnd;
        info.hdr.idFrom = 90;
        info.hdr.code = TBN_GETBUTTONINFOA;
        info.iItem = c.index;
        info.pszText = wide;
        info.cchText = sizeof wide;
        EXPECT_EQ(c.result, parent.SendMessage(WM_NOTIFY, 90, reinterpret_cast<LPARAM>(&info))) << c.index;
        if (!c.result)
            continue;
        EXPECT_EQ(c.command, info.tbButton.idCommand);
        EXPECT_EQ(c.index, info.tbButton.iBitmap);
        EXPECT_EQ(TBSTATE_ENABLED, info.tbButton.fsState);
        EXPECT_STREQ(c.text, wide);
        // A short buffer gets the text cut and terminated.
        info.pszText = text;
        info.cchText = sizeof text;
        parent.SendMessage(WM_NOTIFY, 90, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::string(c.text).substr(0, 2), text);
    }
}

bool g_menuSeen = false;

// Closes the menu a right click opened, noting that there was one.
void CALLBACK CloseOpenMenu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menu = ::FindWindowA("#32768", nullptr);
    if (menu && ::IsWindowVisible(menu))
    {
        g_menuSeen = true;
        ::EndMenu();
    }
}

TEST_F(ToolBarCtrlTest, RightClickOffersCustomizingOnlyOnACustomizableBar)
{
    CVxToolBarCtrl plain;
    Make(plain);
    CVxToolBarCtrl adjustable;
    Make(adjustable, CCS_ADJUSTABLE);
    struct Case
    {
        CVxToolBarCtrl* bar;
        bool menu;
    };
    for (const Case& c : {Case{&plain, false}, Case{&adjustable, true}})
    {
        g_menuSeen = false;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 100, CloseOpenMenu);
        c.bar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(c.menu, g_menuSeen);
    }
}

} // namespace
