/*
 * Checks that WaitUntil reports a condition met at once, met later by another thread or not met in
 * time, and that it dispatches messages only when asked. An atomic flag joins the two sides of
 * each delayed case. A helper thread sets it directly, or a posted message carries its address to
 * the window procedure, which sets it once dispatched.
 */
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

const UINT kSetFlag = WM_APP + 1;

LRESULT CALLBACK FlagWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kSetFlag)
    {
        // The message carries only the flag's address, so the flag must outlive its dispatch.
        reinterpret_cast<std::atomic<bool>*>(lParam)->store(true);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window of the test thread that sets a flag when it is told to.
class FlagWindow
{
public:
    FlagWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = FlagWindowProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"KovaWaitUntilTest";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    }
    ~FlagWindow() { DestroyWindow(m_window); }
    FlagWindow(const FlagWindow&) = delete;
    FlagWindow& operator=(const FlagWindow&) = delete;

    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

DWORD WINAPI SetLater(LPVOID flag)
{
    Sleep(50);
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return 0;
}

} // namespace

TEST(WaitUntil, ReturnsAsSoonAsTheConditionHoldsOrFalseAtTheTimeOut)
{
    EXPECT_TRUE(WaitUntil([] { return true; }, 0));
    EXPECT_FALSE(WaitUntil([] { return false; }, 0));
    int checks = 0;
    // The condition counts its calls and stays false, so the wait runs its full 60 ms.
    EXPECT_FALSE(WaitUntil([&checks] { return ++checks < 0; }, 60));
    EXPECT_GE(checks, 2) << "the condition is checked again at the time-out";

    std::atomic<bool> flag(false);
    HANDLE thread = CreateThread(NULL, 0, SetLater, &flag, 0, NULL);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(WaitUntil([&flag] { return flag.load(); }, 30000));
    // The thread writes to a local flag, so it must end before the test returns.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST(WaitUntil, DispatchesTheThreadsMessagesOnlyWhenAsked)
{
    FlagWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    std::atomic<bool> flag(false);
    PostMessageW(window.Handle(), kSetFlag, 0, reinterpret_cast<LPARAM>(&flag));
    // The message stays queued through this wait, which leaves it for the next one to dispatch.
    EXPECT_FALSE(WaitUntil([&flag] { return flag.load(); }, 50, false));
    EXPECT_TRUE(WaitUntil([&flag] { return flag.load(); }, 30000, true));
}
