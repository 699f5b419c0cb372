// Exceptions thrown by handlers outside dialogs: during window creation, in a message sent by the
// framework, and in the application's message loop, which reports them in the application's box
// and goes on answering.
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "CMemoryException.h"
#include "CWnd.h"
#include "TestApp.h"

namespace {

// Lets one window class throw from its handlers along three routes: during creation, in a message
// sent through the framework, and in commands taken from the message loop. On the first two routes
// the caller must receive the exception with its type kept. On the third, Run must turn it into
// one box, collected in the shared test application's list, and go on to the next message.
struct CreateError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const char kClass[] = "KfwCallbackExceptionTestWnd";

enum Command : UINT
{
    kThrowStd = 100,
    kThrowBadAlloc,
    kThrowMemory,
    kThrowUnknown,
    kAnswer,
};

class ThrowingWnd : public CWnd
{
public:
    // Has to be set before CreateEx, as WM_CREATE arrives while that call is still running.
    bool throwOnCreate = false;
    int posted = 0;
    int answered = 0;

protected:
    int OnCreate(LPCREATESTRUCTA)
    {
        if (throwOnCreate)
            throw CreateError("thrown from WM_CREATE");
        return 0;
    }
    LRESULT OnThrow(WPARAM, LPARAM lParam)
    {
        // Counted before the throw, so calls that end in an exception are included. A nonzero
        // lParam selects the throw.
        ++posted;
        if (lParam)
            throw std::out_of_range("thrown from a handler");
        return 0;
    }
    void OnThrowStd() { throw std::out_of_range("thrown from a command"); }
    void OnThrowBadAlloc() { throw std::bad_alloc(); }
    void OnThrowMemory() { AfxThrowMemoryException(); }
    // An int has no what() text, so the loop can only report its general message.
    void OnThrowUnknown() { throw 7; }
    void OnAnswer() { ++answered; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_USER + 1, OnThrow)
    ON_COMMAND(kThrowStd, OnThrowStd)
    ON_COMMAND(kThrowBadAlloc, OnThrowBadAlloc)
    ON_COMMAND(kThrowMemory, OnThrowMemory)
    ON_COMMAND(kThrowUnknown, OnThrowUnknown)
    ON_COMMAND(kAnswer, OnAnswer)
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
    // The failed creation must also detach the object, not only remove the window.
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

TEST(CallbackException, MessageLoopReportsAnEscapedExceptionAndGoesOn)
{
    struct Case
    {
        UINT command;
        const char* box;
    };
    const Case cases[] = {
        {kThrowStd, "thrown from a command"},
        {kThrowBadAlloc, "Out of memory."},
        {kThrowMemory, "Out of memory."},
        {kThrowUnknown, "An unexpected error occurred."},
    };
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "loop", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    TestApp& app = TheTestApp();
    for (const Case& c : cases)
    {
        // The application object outlives the row, so its list is emptied for the check that
        // exactly one box was shown.
        app.boxes.clear();
        int answeredBefore = wnd.answered;
        // The throwing command is queued ahead of the answering one, and the quit message is
        // delivered only once the posted messages are used up. Run therefore handles both before
        // it returns 3, and the answer counter shows that the loop survived the exception.
        wnd.PostMessage(WM_COMMAND, c.command, 0);
        wnd.PostMessage(WM_COMMAND, kAnswer, 0);
        ::PostQuitMessage(3);
        EXPECT_EQ(3, app.Run()) << c.command;
        ASSERT_EQ(1u, app.boxes.size()) << c.command;
        EXPECT_STREQ(c.box, app.boxes[0]) << c.command;
        EXPECT_EQ(answeredBefore + 1, wnd.answered) << c.command;
    }
    wnd.DestroyWindow();
}

} // namespace
