// Message maps: which handler a message, registered message, command, notification or reflected
// notification reaches, through the class chain, and what the window procedure answers.
#include <gtest/gtest.h>

#include "CCmdUI.h"
#include "CWnd.h"
#include "KfwMessages.h"

namespace {

// Sends messages to a window whose class chain has two message maps, and checks which handlers ran
// and what the sender got back. The handlers append a line to a list and several return a number
// of their own, so a wrong route shows in the order, the text or the answer. The fixture builds a
// new DerivedWnd for each test, which therefore starts with an empty list. The reflection test
// adds a child with a list of its own, to tell its handlers from the parent's.
const UINT WM_TEST_REGISTERED = ::RegisterWindowMessageA("KfwMessageMapTestRegistered");
const char kClass[] = "KfwMessageMapTestWnd";

class BaseWnd : public CWnd
{
public:
    std::vector<std::string> calls;

protected:
    LRESULT OnUser(WPARAM wParam, LPARAM)
    {
        calls.push_back("base user " + std::to_string(wParam));
        // Differs from the 9 of the derived handler, so the answer alone tells which entry won.
        return 7;
    }
    LRESULT OnUserTwo(WPARAM, LPARAM)
    {
        calls.push_back("base user+2");
        return 0;
    }
    void OnBaseCommand() { calls.push_back("base command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_MESSAGE(WM_USER, OnUser)
    ON_MESSAGE(WM_USER + 2, OnUserTwo)
    ON_COMMAND(500, OnBaseCommand)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd
{
protected:
    LRESULT OnUserOverride(WPARAM, LPARAM)
    {
        calls.push_back("derived user");
        return 9;
    }
    // The message number is assigned by the system at run time, so the map entry refers to the
    // variable WM_TEST_REGISTERED and not to a constant.
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("registered " + std::to_string(wParam) + "," + std::to_string(lParam));
        return 11;
    }
    // One handler serves the whole range and learns from its argument which command was meant.
    void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    void OnUpdate(CCmdUI* cmdUI)
    {
        cmdUI->Enable(FALSE);
        calls.push_back("update " + std::to_string(cmdUI->m_nID));
    }
    // What is stored through result becomes the answer of the sender's SendMessage call.
    void OnNotifyOne(NMHDR* header, LRESULT* result)
    {
        calls.push_back("notify " + std::to_string(header->idFrom));
        *result = 5;
    }
    void OnNotifyRange(UINT id, NMHDR*, LRESULT* result)
    {
        calls.push_back("notify range " + std::to_string(id));
        *result = 6;
    }
    void OnControl() { calls.push_back("control change"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_MESSAGE(WM_USER, OnUserOverride)
    ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
    ON_COMMAND_RANGE(600, 610, OnRange)
    ON_UPDATE_COMMAND_UI(600, OnUpdate)
    ON_NOTIFY(NM_CLICK, 700, OnNotifyOne)
    ON_NOTIFY_RANGE(NM_DBLCLK, 700, 710, OnNotifyRange)
    ON_EN_CHANGE(800, OnControl)
END_MESSAGE_MAP()

// A child that handles what it sends its parent.
class ReflectingChild : public CWnd
{
public:
    std::vector<std::string> calls;

protected:
    void OnReflectedClick(NMHDR*, LRESULT* result)
    {
        calls.push_back("reflected notify");
        *result = 42;
    }
    void OnReflectedChange() { calls.push_back("reflected command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingChild, CWnd)
    ON_NOTIFY_REFLECT(NM_CLICK, OnReflectedClick)
    ON_CONTROL_REFLECT(EN_CHANGE, OnReflectedChange)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs again for each test in the same process, so registering a class that already exists
        // has to succeed.
        ASSERT_TRUE(CWnd::RegisterFrameworkClass(kClass));
        ASSERT_TRUE(wnd.CreateEx(0, kClass, "map", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    }
    void TearDown() override { wnd.DestroyWindow(); }

    LRESULT Notify(HWND from, UINT id, UINT code)
    {
        // The header may live on the stack because SendMessage returns only after the handler is
        // done with it.
        NMHDR header = {from, id, code};
        return ::SendMessageA(wnd.m_hWnd, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }

    DerivedWnd wnd;
};

TEST_F(MessageMapTest, DerivedEntriesWinAndBaseEntriesStillServe)
{
    EXPECT_EQ(9, ::SendMessageA(wnd.m_hWnd, WM_USER, 1, 0));
    EXPECT_EQ(0, ::SendMessageA(wnd.m_hWnd, WM_USER + 2, 0, 0));
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(500, 0), 0);
    // "base user" is missing: the derived entry for WM_USER replaces the base entry and does not
    // run in addition to it.
    EXPECT_EQ((std::vector<std::string>{"derived user", "base user+2", "base command"}), wnd.calls);
}

TEST_F(MessageMapTest, RegisteredMessagesCommandRangesAndNotifications)
{
    EXPECT_EQ(11, ::SendMessageA(wnd.m_hWnd, WM_TEST_REGISTERED, 3, 4));
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(600, 0), 0);
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(610, 1), 0); // accelerator
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(611, 0), 0); // outside the range
    // The map picks the entry by id and code, so the window's own handle can serve as the sender.
    HWND fakeChild = wnd.m_hWnd;
    EXPECT_EQ(5, Notify(fakeChild, 700, NM_CLICK));
    EXPECT_EQ(6, Notify(fakeChild, 705, NM_DBLCLK));
    // 711 is one past the end of the range, so no handler runs and the answer is 0. The commands
    // above show that both ends, 600 and 610, belong to their range and 611 does not.
    EXPECT_EQ(0, Notify(fakeChild, 711, NM_DBLCLK));
    EXPECT_EQ((std::vector<std::string>{"registered 3,4", "range 600", "range 610", "notify 700", "notify range 705"}),
              wnd.calls);
}

TEST_F(MessageMapTest, ControlNotificationsNeedTheirCodeAndId)
{
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, wnd.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(800)), nullptr, nullptr);
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(800, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(800, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    // Both messages carry the id 800, but the entry is for EN_CHANGE only, so the lost focus
    // leaves no line.
    EXPECT_EQ((std::vector<std::string>{"control change"}), wnd.calls);
}

TEST_F(MessageMapTest, ChildHandlesReflectedNotificationsBeforeItsParent)
{
    ReflectingChild child;
    ASSERT_TRUE(child.Create("EDIT", "", WS_CHILD, CRect(0, 0, 50, 20), &wnd, 800));
    // The message goes to the parent window, which offers it to the child first; 42 is the child's
    // answer.
    EXPECT_EQ(42, Notify(child.m_hWnd, 800, NM_CLICK));
    ::SendMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(800, EN_CHANGE), reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"reflected notify", "reflected command"}), child.calls);
    // The parent has its own entry for EN_CHANGE from 800 and would have recorded "control change"
    // if the child had not taken the notification first.
    EXPECT_TRUE(wnd.calls.empty());
}

TEST_F(MessageMapTest, CommandUpdateAsksTheHandlerOrDisablesWithoutOne)
{
    CWnd button;
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_CHILD, CRect(0, 0, 50, 20), &wnd, 1));
    CCmdUI update;
    // Enable acts on this window, so the button's state shows what the update decided.
    update.m_pOther = &button;

    update.m_nID = 600; // update handler: disables
    // DoUpdate answers whether an update handler took the request, not whether the command is
    // enabled.
    EXPECT_TRUE(update.DoUpdate(&wnd, TRUE));
    EXPECT_FALSE(button.IsWindowEnabled());

    // The step before left the button disabled, and the next one must start from the enabled
    // state.
    button.EnableWindow(TRUE);
    // 605 lies in the command range 600 to 610, so a handler for the command exists even though
    // nobody updates it.
    update.m_nID = 605; // command handler, no update handler: stays enabled
    EXPECT_FALSE(update.DoUpdate(&wnd, TRUE));
    EXPECT_TRUE(button.IsWindowEnabled());

    update.m_nID = 900; // no handler at all: disabled only when asked to
    EXPECT_FALSE(update.DoUpdate(&wnd, FALSE));
    EXPECT_TRUE(button.IsWindowEnabled());
    EXPECT_FALSE(update.DoUpdate(&wnd, TRUE));
    EXPECT_FALSE(button.IsWindowEnabled());
}

TEST_F(MessageMapTest, SubclassedControlKeepsItsOwnBehaviour)
{
    HWND edit = ::CreateWindowExA(0, "EDIT", "before", WS_CHILD, 0, 0, 50, 20, wnd.m_hWnd, nullptr, nullptr, nullptr);
    CWnd control;
    // The edit was created without the framework. Subclassing routes its messages through the
    // object, while what the object does not handle still reaches the edit's own procedure, as the
    // text set and read back shows.
    ASSERT_TRUE(control.SubclassWindow(edit));
    EXPECT_EQ(&control, CWnd::FromHandlePermanent(edit));
    control.SetWindowText("after");
    CString text;
    control.GetWindowText(text);
    EXPECT_STREQ("after", text);
    // Gives the window back before control goes out of scope; the edit itself lives on until its
    // parent is destroyed.
    EXPECT_EQ(edit, control.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
    EXPECT_NE(nullptr, CWnd::FromHandle(edit)); // a temporary object
    // Removes the temporary object that FromHandle made in the line above.
    CWnd::DeleteTempMap();
}

TEST_F(MessageMapTest, DestroyedWindowLeavesItsObject)
{
    DerivedWnd other;
    ASSERT_TRUE(other.CreateEx(0, kClass, "other", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // Kept aside because destroying the window clears m_hWnd. The call below goes to the system
    // and not through the object, so the object can only learn of it from the window's last
    // messages.
    HWND hWnd = other.m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, other.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

} // namespace
