// Exceptions thrown by handlers outside dialogs: during window creation, in a message sent by the
// framework, and in the application's message loop, which ends with them and runs again after.
#include <stdexcept>

#include <gtest/gtest.h>

#include "CWinApp.h"
#include "CWnd.h"

namespace {

struct CreateError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const char kClass[] = "KfwCallbackExceptionTestWnd";

class ThrowingWnd : public CWnd
{
public:
    bool throwOnCreate = false;
    int posted = 0;

protected:
    int OnCreate(LPCREATESTRUCTA)
    {
        if (throwOnCreate)
            throw CreateError("thrown from WM_CREATE");
        return 0;
    }
    LRESULT OnThrow(WPARAM, LPARAM lParam)
    {
        ++posted;
        if (lParam)
            throw std::out_of_range("thrown from a handler");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_USER + 1, OnThrow)
END_MESSAGE_MAP()

TEST(CallbackException, ThrowFromCreateReachesCreateExAndNoWindowIsLeft)
{
    ASSERT_TRUE(CWnd::RegisterFrameworkClass(kClass));
    ThrowingWnd wnd;
    wnd.throwOnCreate = true;
    try
    {
        wnd.CreateEx(0, kClass, "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
        ADD_FAILURE() << "CreateEx returned";
    }
    catch (const CreateError& e)
    {
        EXPECT_STREQ("thrown from WM_CREATE", e.what());
    }
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, ::FindWindowA(kClass, "x"));
}

TEST(CallbackException, FrameworkSendMessageThrowsWhatTheHandlerThrew)
{
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "send", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_THROW(wnd.SendMessage(WM_USER + 1, 0, 1), std::out_of_range);
    EXPECT_EQ(0, wnd.SendMessage(WM_USER + 1, 0, 0));
    wnd.DestroyWindow();
}

TEST(CallbackException, MessageLoopEndsWithTheExceptionAndRunsAgain)
{
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "loop", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    wnd.PostMessage(WM_USER + 1, 0, 1);
    EXPECT_THROW(AfxGetApp()->Run(), std::out_of_range);
    wnd.PostMessage(WM_USER + 1, 0, 0);
    ::PostQuitMessage(3);
    EXPECT_EQ(3, AfxGetApp()->Run());
    EXPECT_EQ(2, wnd.posted);
    wnd.DestroyWindow();
}

} // namespace
