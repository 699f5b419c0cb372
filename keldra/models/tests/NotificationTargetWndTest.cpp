// The hidden window the capture control posts to: how it is made, which observer message each
// notification becomes, and that a handler's failure is shown and ends only that notification.
#include "CKeldraNotificationTargetWnd.h"
#include "CVxException.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "TestErrorBoxes.h"
#include "WaitUntil.h"

#include <thread>

namespace {

// Puts a recorder on a real notification window for each test. The window is held by a plain
// pointer and never deleted here, since destroying the window also destroys the object.
class NotificationWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list of shown boxes outlives a single test, so it is emptied for the counts below to
        // start from zero.
        ClearErrorBoxes();
        wnd = new CKeldraNotificationTargetWnd();
        ASSERT_TRUE(wnd->Create());
        recording = Observe(*wnd, &recorder);
    }
    void TearDown() override
    {
        // Observation ends while the window object, the subject, still exists; after DestroyWindow
        // there is nothing left to unregister from.
        recording.End();
        // The object goes with its window.
        wnd->DestroyWindow();
    }
    // Sends a capture notification as the control posts it and handles it.
    void Notify(WPARAM code, LPARAM value)
    {
        // Posted and then pumped on this thread, so the notification takes the way through the
        // message queue and the recorder is filled by the time this returns.
        ASSERT_TRUE(PostMessageA(wnd->GetSafeHwnd(), CKeldraNotificationTargetWnd::CaptureNotifyMessage, code, value));
        PumpMessages();
    }

    CKeldraNotificationTargetWnd* wnd = nullptr;
    BroadcastRecorder recorder;
    Registration recording;
};

TEST_F(NotificationWndTest, AnInvisiblePopupOfItsOwnClass)
{
    char className[64] = "";
    GetClassNameA(wnd->GetSafeHwnd(), className, sizeof(className));
    EXPECT_STREQ("KELDRANOTIFICATIONTARGETWND", className);
    // One comparison for three styles: of the masked bits only WS_POPUP may be set, so a child or
    // a visible window fails too.
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP), wnd->GetStyle() & (WS_POPUP | WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(wnd->GetExStyle() & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(wnd->GetSafeHwnd()));
    EXPECT_NE(CKeldraNotificationTargetWnd::CaptureNotifyMessage, CKeldraNotificationTargetWnd::DelayedActionMessage);
    // Windows gives the same number for the same registered name, so registering it again here
    // checks the exact text of the name.
    EXPECT_EQ(CKeldraNotificationTargetWnd::CaptureNotifyMessage,
              RegisterWindowMessageA("MM_CAP_NOTIFICATIONTARGETWND_CAPTURE_NOTIFY"));
    EXPECT_EQ(CKeldraNotificationTargetWnd::DelayedActionMessage,
              RegisterWindowMessageA("MM_CAP_NOTIFICATIONTARGETWND_DELAYEDACTION_NOTIFY"));

    // A second window reuses the registered class.
    CKeldraNotificationTargetWnd* second = new CKeldraNotificationTargetWnd();
    ASSERT_TRUE(second->Create());
    GetClassNameA(second->GetSafeHwnd(), className, sizeof(className));
    EXPECT_STREQ("KELDRANOTIFICATIONTARGETWND", className);
    second->DestroyWindow();
}

TEST_F(NotificationWndTest, EachCodeBecomesItsMessage)
{
    const struct
    {
        WPARAM code;
        LPARAM value;
        // Null stands for a code that must produce no broadcast.
        const unsigned int* typeId;
    } cases[] = {{0, 0, &CaptureStateNotifyId},
                 {1, 0, &CaptureCompletedNotifyId},
                 {2, E_FAIL, &CaptureErrorNotifyId},
                 {3, 0, &CaptureProgressNotifyId},
                 {4, 0, nullptr},
                 {0xFFFFFFFFu, 0, nullptr}};
    for (const auto& c : cases)
    {
        // Cleared for each case, so the count of one below belongs to this code alone.
        recorder.Clear();
        Notify(c.code, c.value);
        if (c.typeId == nullptr)
        {
            EXPECT_TRUE(recorder.Received().empty()) << c.code;
            continue;
        }
        ASSERT_EQ(1u, recorder.Received().size()) << c.code;
        EXPECT_EQ(*c.typeId, recorder.Received()[0].typeId) << c.code;
    }
    // The error carries the HRESULT.
    recorder.Clear();
    Notify(2, E_FAIL);
    ASSERT_EQ(1u, recorder.Received().size());
    EXPECT_EQ(E_FAIL, recorder.Received()[0].error);
}

TEST_F(NotificationWndTest, DelayedActionArrivesOnTheWindowsThread)
{
    DWORD postedFrom = 0;
    std::thread poster([&] {
        postedFrom = GetCurrentThreadId();
        wnd->PostDelayedAction();
    });
    // The poster has finished before any message is pumped. The broadcast can then only arrive in
    // the wait below, on this thread, and the recorder's list, which has no lock, is used by one
    // thread.
    poster.join();
    EXPECT_NE(postedFrom, GetCurrentThreadId());
    ASSERT_TRUE(recorder.WaitFor(DelayedActionNotifyId, 5000));
    EXPECT_EQ(1u, recorder.Received().size());
}

TEST_F(NotificationWndTest, AFailingHandlerIsShownAndTheNextNotificationIsHandled)
{
    // The recorder throws out of its update, as an observer that fails would; the window has to
    // catch that and show the exception's text.
    recorder.ThrowOn(CaptureCompletedNotifyId, "the file was refused");
    Notify(1, 0);
    ASSERT_EQ(1u, ErrorBoxesShown().size());
    EXPECT_EQ("the file was refused", ErrorBoxesShown()[0]);
    // Empties the list only: the recorder still throws on the completed id, but code 3 arrives
    // under another id and goes through.
    recorder.Clear();
    Notify(3, 0);
    ASSERT_EQ(1u, recorder.Received().size());
    EXPECT_EQ(CaptureProgressNotifyId, recorder.Received()[0].typeId);
    // Still the one box from the first notification, so the second was handled without an error.
    EXPECT_EQ(1u, ErrorBoxesShown().size());
}

} // namespace
