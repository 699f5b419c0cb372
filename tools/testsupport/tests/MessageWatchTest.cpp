#include "MessageWatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const UINT kProbe = WM_APP + 7;

class MessageWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_window);
    }
    void TearDown() override { DestroyWindow(m_window); }

    // The probes' wParam, one letter each, as the watch saw them.
    MessageWatch::Callback Recorder(std::string& seen) const
    {
        return [this, &seen](const MSG& message) {
            if (message.hwnd == m_window && message.message == kProbe)
                seen += static_cast<char>(message.wParam);
        };
    }
    void TakeAll() const
    {
        MSG message;
        while (PeekMessageA(&message, m_window, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }

    HWND m_window = nullptr;
};

// Sent messages as the procedure gets them, posted ones only when taken; watches of one kind each
// see every message once, and a watch that ended sees nothing more.
TEST_F(MessageWatchTest, EachWatchSeesWhatItsKindCoversOnceWhileItLasts)
{
    std::string sent, taken, second;
    MessageWatch sentWatch(MessageWatch::Sent, Recorder(sent));
    MessageWatch takenWatch(MessageWatch::Taken, Recorder(taken));
    ASSERT_TRUE(sentWatch.Hooked());
    ASSERT_TRUE(takenWatch.Hooked());
    {
        MessageWatch secondWatch(MessageWatch::Taken, Recorder(second));
        SendMessageA(m_window, kProbe, 'a', 0);
        PostMessageA(m_window, kProbe, 'b', 0);
        MSG peeked;
        ASSERT_TRUE(PeekMessageA(&peeked, m_window, 0, 0, PM_NOREMOVE));
        EXPECT_EQ("", taken) << "a peek takes nothing";
        TakeAll();
    }
    PostMessageA(m_window, kProbe, 'c', 0);
    TakeAll();
    EXPECT_EQ("a", sent);
    EXPECT_EQ("bc", taken);
    EXPECT_EQ("b", second);
}

} // namespace
