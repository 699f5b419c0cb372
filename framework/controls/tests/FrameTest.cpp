// The frame's own services: loading from one resource with its client view, the prompts of menu
// items and buttons, the command-state rule for posted commands, context help and the frame's
// DDE answers while it is disabled.
#include <gtest/gtest.h>

#include <windows.h>

#include <dde.h>

#include "BarTestResources.h"
#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CStatusBar.h"
#include "CToolBar.h"
#include "CView.h"
#include "KfwMessages.h"
#include "TestApp.h"
#include "WaitUntil.h"

namespace {

// Packs the centre as a mouse message expects it, x in the low word and y in the high word: (10,
// 20, 50, 40) gives (30, 30). The rectangle must be in client coordinates of the window that gets
// the message.
LPARAM CenterOf(const CRect& rect)
{
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

class TestView : public CView
{
    DECLARE_DYNCREATE(TestView)
};

// The runtime class lets the frame create the view by itself. The view deletes itself with its
// window, so the tests never delete it.
IMPLEMENT_DYNCREATE(TestView)

class ResourceFrame : public CFrameWnd
{
public:
    // Counts how often command One really ran, which tells a dropped command from one that was
    // carried out.
    int ones = 0;
    BOOL oneEnabled = TRUE;

    void OnOne() { ++ones; }
    void OnUpdateOne(CCmdUI* pCmdUI) { pCmdUI->Enable(oneEnabled); }
    DECLARE_MESSAGE_MAP()
};

// One has both kinds of handler here, so a posted command can be held back by what OnUpdateOne
// answers.
BEGIN_MESSAGE_MAP(ResourceFrame, CFrameWnd)
    ON_COMMAND(ID_BAR_ONE, OnOne)
    ON_UPDATE_COMMAND_UI(ID_BAR_ONE, OnUpdateOne)
END_MESSAGE_MAP()

class FrameTest : public ::testing::Test
{
protected:
    ResourceFrame frame;
    CCreateContext context;

    void SetUp() override
    {
        // The application object outlives a single test, so contexts recorded by an earlier one
        // are cleared first.
        TheTestApp().helpContexts.clear();
        context.m_pNewViewClass = RUNTIME_CLASS(TestView);
        ASSERT_TRUE(frame.LoadFrame(IDR_FRAME_TEST, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, &context));
        frame.SetWindowPos(nullptr, 40, 40, 500, 360, SWP_NOZORDER);
    }

    TestView* View()
    {
        // The view is looked up by its child id on each call; an object of another class comes
        // back as null through the cast.
        return dynamic_cast<TestView*>(CWnd::FromHandlePermanent(::GetDlgItem(frame.m_hWnd, AFX_IDW_PANE_FIRST)));
    }
};

TEST_F(FrameTest, OneResourceGivesTitleMenuAcceleratorsIconAndTheClientView)
{
    char title[64] = "";
    ::GetWindowTextA(frame.m_hWnd, title, sizeof title);
    EXPECT_STREQ("Frame Test", title);
    HMENU menu = ::GetMenu(frame.m_hWnd);
    ASSERT_NE(nullptr, menu);
    // Position 1 in the first popup is the second item, which shows that the menu came from this
    // resource.
    EXPECT_EQ(ID_BAR_TWO, ::GetMenuItemID(::GetSubMenu(menu, 0), 1));
    ASSERT_NE(nullptr, frame.m_hAccelTable);
    // Room for four entries, so a table with a third one would be noticed: the call would then
    // copy three instead of two.
    ACCEL accels[4] = {};
    ASSERT_EQ(2, ::CopyAcceleratorTableA(frame.m_hAccelTable, accels, 4));
    EXPECT_EQ(ID_CONTEXT_HELP, accels[0].cmd);
    EXPECT_EQ(VK_F1, accels[0].key);
    EXPECT_NE(0, frame.SendMessage(WM_GETICON, ICON_BIG));

    TestView* view = View();
    ASSERT_NE(nullptr, view);
    CRect client;
    frame.GetClientRect(&client);
    CRect place;
    view->GetWindowRect(&place);
    frame.ScreenToClient(&place);
    // No bars exist yet, so the view has to cover the whole client area. Its rectangle was read in
    // screen coordinates and converted above.
    EXPECT_EQ(client, place);
}

TEST_F(FrameTest, PromptsGoToTheFirstPaneAndTipsToTheToolTip)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_NUM};
    ASSERT_TRUE(status.SetIndicators(indicators, 2));

    // The low word is the item's id and the high word its flags, as Windows sends them while the
    // selection moves through a menu.
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_BAR_ONE, MF_STRING),
                      reinterpret_cast<LPARAM>(::GetMenu(frame.m_hWnd)));
    EXPECT_STREQ("Runs the first command", status.GetPaneText(0));
    // Flags of 0xFFFF with a null menu are Windows' sign that the menu has closed, and the idle
    // prompt returns.
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ("Ready", status.GetPaneText(0));
    frame.SendMessage(WM_SETMESSAGESTRING, ID_BAR_TWO);
    EXPECT_STREQ("Runs the second command", status.GetPaneText(0));

    // Fly-by prompts of a bar's buttons under the mouse.
    CToolBar bar;
    // The bar has no buttons loaded. The notifications below are built by hand, and the prompt
    // follows from the id they carry.
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY));
    NMTBHOTITEM hot = {};
    hot.hdr.hwndFrom = bar.m_hWnd;
    hot.hdr.idFrom = AFX_IDW_TOOLBAR;
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = ID_BAR_ONE;
    hot.dwFlags = HICF_MOUSE;
    frame.SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&hot));
    EXPECT_STREQ("Runs the first command", status.GetPaneText(0));
    // With HICF_LEAVING the mouse has left the hot item, so the idle prompt must come back.
    hot.dwFlags = HICF_LEAVING;
    frame.SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&hot));
    EXPECT_STREQ("Ready", status.GetPaneText(0));

    // uFlags stays zero, so idFrom is read as a command id and not as a window handle. The tip
    // expected for Two is a shorter text than its prompt.
    NMTTDISPINFOA tip = {};
    tip.hdr.hwndFrom = status.m_hWnd;
    tip.hdr.idFrom = ID_BAR_TWO;
    tip.hdr.code = TTN_NEEDTEXTA;
    frame.SendMessage(WM_NOTIFY, ID_BAR_TWO, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ("Second", tip.lpszText);
}

TEST_F(FrameTest, APostedCommandThatItsUpdateHandlerDisablesIsDropped)
{
    frame.oneEnabled = FALSE;
    // The command is posted, not sent, because the rule under test is about commands that come
    // through the message queue.
    frame.PostMessage(WM_COMMAND, ID_BAR_ONE, 0);
    PumpMessages();
    EXPECT_EQ(0, frame.ones);
    frame.oneEnabled = TRUE;
    frame.PostMessage(WM_COMMAND, ID_BAR_ONE, 0);
    // The same command now runs, which proves that the zero above came from the update handler and
    // not from a missing command handler.
    EXPECT_TRUE(WaitUntil([&] { return frame.ones == 1; }, 5000, true));
}

TEST_F(FrameTest, ContextHelpModeAsksTheWindowUnderTheClick)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_BAR_TEST));
    frame.RecalcLayout();
    View()->m_nIDHelp = ID_FRAME_HELP_VIEW;

    CRect button;
    bar.GetItemRect(bar.CommandToIndex(ID_BAR_TWO), &button);
    // The click is queued before the mode starts: the mode runs its own message loop inside the
    // call, and the test cannot post anything until that returns.
    bar.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, CenterOf(button));
    // Shift+F1 through the frame's accelerators (the thread's key state says Shift is down).
    BYTE keys[256] = {};
    ASSERT_TRUE(::GetKeyboardState(keys));
    // The high bit marks a key as down. The other 255 entries keep the values just read.
    keys[VK_SHIFT] = 0x80;
    ASSERT_TRUE(::SetKeyboardState(keys));
    MSG key = {frame.m_hWnd, WM_KEYDOWN, VK_F1, 1, 0, {0, 0}};
    // The result is stored so that Shift can be released before anything else runs.
    BOOL translated = frame.PreTranslateMessage(&key);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(translated);

    CRect view;
    View()->GetClientRect(&view);
    View()->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, CenterOf(view));
    // The second round enters the mode through the command itself and finds the click on the view
    // already waiting.
    frame.SendMessage(WM_COMMAND, ID_CONTEXT_HELP);

    // Escape leaves the mode without help; the click after it is an ordinary click.
    frame.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    frame.SendMessage(WM_COMMAND, ID_CONTEXT_HELP);

    // The bar button gives a context built from its command id, the view one built from m_nIDHelp.
    // A third entry would mean that Escape had asked for help too.
    const std::vector<DWORD_PTR> expected = {HID_BASE_COMMAND + ID_BAR_TWO, HID_BASE_RESOURCE + ID_FRAME_HELP_VIEW};
    EXPECT_EQ(expected, TheTestApp().helpContexts);
    EXPECT_FALSE(frame.IsInContextHelpMode());
    // The mode needs the mouse capture to see clicks on other windows, so leaving it must give the
    // capture up.
    EXPECT_NE(frame.m_hWnd, ::GetCapture());
}

// The client side of a DDE conversation: counts the answers it gets.
class DdeClient : public CWnd
{
public:
    // Holds one entry per answer: the status word for an execute, zero for an initiate.
    std::vector<WORD> acks;
    int terminates = 0;

protected:
    LRESULT OnAck(WPARAM, LPARAM lParam)
    {
        // The two answers pack lParam differently. An initiate's answer is sent and carries two
        // atoms, which the receiver deletes; an execute's answer is posted and carries a packed
        // status word and memory handle, which the receiver frees.
        if (!::InSendMessage())
        {
            // An execute's answer: the status word and the command's memory come back.
            UINT_PTR status = 0;
            UINT_PTR data = 0;
            ::UnpackDDElParam(WM_DDE_ACK, lParam, &status, &data);
            ::FreeDDElParam(WM_DDE_ACK, lParam);
            ::GlobalFree(reinterpret_cast<HGLOBAL>(data));
            acks.push_back(static_cast<WORD>(status));
            return 0;
        }
        ::GlobalDeleteAtom(LOWORD(lParam));
        ::GlobalDeleteAtom(HIWORD(lParam));
        acks.push_back(0);
        return 0;
    }
    LRESULT OnTerminate(WPARAM, LPARAM)
    {
        ++terminates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DdeClient, CWnd)
    ON_MESSAGE(WM_DDE_ACK, OnAck)
    ON_MESSAGE(WM_DDE_TERMINATE, OnTerminate)
END_MESSAGE_MAP()

TEST_F(FrameTest, WhileDisabledTheFrameAnswersTheShellsDdeConversation)
{
    ASSERT_TRUE(CWnd::RegisterFrameworkClass("KfwDdeTestClient"));
    DdeClient client;
    ASSERT_TRUE(client.CreateEx(0, "KfwDdeTestClient", "client", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // A modal dialog disables its owner in the same way, so this puts the frame into the state
    // under test without a dialog.
    frame.EnableWindow(FALSE);

    struct Initiate
    {
        const char* application;
        const char* topic;
        size_t answers;
    };
    // Both names must match, without regard to case. A wrong application or a wrong topic gets no
    // answer at all, not a negative one.
    const Initiate initiates[] = {
        {"KfwControlsTest", "system", 1},
        {"kfwcontrolstest", "SYSTEM", 1},
        {"OtherProgram", "system", 0},
        {"KfwControlsTest", "worklist", 0},
    };
    for (const Initiate& i : initiates)
    {
        client.acks.clear();
        // The atoms are made for this round and deleted right after the send, which returns only
        // when the frame has handled the message.
        ATOM application = ::GlobalAddAtomA(i.application);
        ATOM topic = ::GlobalAddAtomA(i.topic);
        ::SendMessageA(frame.m_hWnd, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client.m_hWnd),
                       MAKELPARAM(application, topic));
        ::GlobalDeleteAtom(application);
        ::GlobalDeleteAtom(topic);
        EXPECT_EQ(i.answers, client.acks.size()) << i.application << " " << i.topic;
    }

    // The command is not run while a modal dialog holds the frame: the server is busy.
    client.acks.clear();
    const char command[] = "[open(\"C:\\demo.mcw\")]";
    // DDE passes the command as a global memory handle, and the size includes the terminating
    // null. The block is not freed here: it comes back with the answer and OnAck frees it.
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof command);
    ::memcpy(::GlobalLock(data), command, sizeof command);
    ::GlobalUnlock(data);
    ::PostMessageA(frame.m_hWnd, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client.m_hWnd),
                   reinterpret_cast<LPARAM>(data));
    ASSERT_TRUE(WaitUntil([&] { return !client.acks.empty(); }, 5000, true));
    // 0x4000 is the busy bit of a DDE status word; the acknowledge bit, 0x8000, is clear, so the
    // command was not accepted.
    EXPECT_EQ(0x4000, client.acks[0]);

    ::PostMessageA(frame.m_hWnd, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client.m_hWnd), 0);
    // A conversation ends when both sides have sent a terminate, so the frame has to reply with
    // one of its own.
    EXPECT_TRUE(WaitUntil([&] { return client.terminates == 1; }, 5000, true));
    EXPECT_EQ(1u, client.acks.size());
    client.DestroyWindow();
}

} // namespace
