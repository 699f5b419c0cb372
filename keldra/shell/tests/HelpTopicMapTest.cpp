// The help-topic map and the way help requests reach HTML Help, with the help library's entry
// replaced by a function that records its calls.
#include <gtest/gtest.h>

#include <vector>

#include "CKeldraHelpTopicMap.h"
#include "CKeldraHtmlHelp.h"
#include "ShellTestSupport.h"

namespace {

TEST(HelpTopicMapTest, ContextsGiveTheirTopics)
{
    struct Case
    {
        const char* name;
        DWORD_PTR context;
        UINT command;
        DWORD_PTR topic;
    };
    const Case cases[] = {
        {"command help", 0x10000 + 32918, 15, 5696},
        {"command help of a recent file (range end)", 0x10000 + 57631, 15, 5685},
        {"command help of a zoom command (range start)", 0x10000 + 32859, 15, 5692},
        {"resource help of a dialog", 0x20000 + 9600, 15, 5637},
        {"resource help of the preview pane", 0x20000 + 228, 15, 5681},
        {"second id of a topic", 0x20000 + 802, 15, 5606},
        {"tool bar id", 0x20000 + 59642, 15, 5705},
        {"worklist pane context", 0x5E8F9, 15, 5680},
        {"another pane context", 0x5E8FA, 15, 5679},
        {"system command", 0x10000 + 0xEF00, 15, 5679},
        {"last system command", 0x10000 + 0xEFFF, 15, 5679},
        {"unknown command", 0x10000 + 12345, 15, 5679},
        {"context zero", 0, 15, 5679},
        {"context outside every range", 0x30000 + 9600, 15, 5679},
        {"bare id", 9600, 15, 5679},
        {"contents passes through", 0x20000 + 9600, 1, 0x20000 + 9600},
        {"index passes through", 0x1234, 2, 0x1234},
        {"context-menu help is mapped", 0x20000 + 9600, 16, 5637},
    };
    const CKeldraHelpTopicMap& map = CKeldraHelpTopicMap::Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.topic, map.GetTopic(c.context, c.command));
    }
}

TEST(HelpTopicMapTest, WinHelpCommandsBecomeHtmlHelpCommands)
{
    const struct
    {
        UINT winHelp;
        UINT html;
    } cases[] = {{HELP_INDEX, 1},    {HELP_FINDER, 1},        {HELP_CONTEXTMENU, 16}, {HELP_WM_HELP, 17},
                 {HELP_CONTEXT, 15}, {HELP_CONTEXTPOPUP, 15}, {HELP_QUIT, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(c.html, CKeldraHtmlHelp::CommandFromWinHelp(c.winHelp)) << c.winHelp;
}

class HtmlHelpRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordedHelpCalls().clear();
        m_owner =
            CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        m_control = CreateWindowA("BUTTON", "control", WS_CHILD, 0, 0, 50, 20, m_owner,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(1021)), nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(m_owner); }
    HWND m_owner = nullptr;
    HWND m_control = nullptr;
};

TEST_F(HtmlHelpRequestTest, EveryCommandGetsTheDataItExpects)
{
    const char file[] = "Keldra.chm";
    std::vector<HelpCall>& calls = RecordedHelpCalls();
    // Context help and the contents: a topic number, or the data unchanged.
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, nullptr, file, 0x20000 + 9600, 15);
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, nullptr, file, 0, 1);
    // Context-menu and WM_HELP help on a control with an id: a list of (control id, topic) pairs
    // for that control.
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, m_control, file, 0x20000 + 1021, 16);
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, m_control, file, 0x20000 + 1021, 17);
    // Without a control: the topic's context help, never a number where a list is expected.
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, nullptr, file, 0x20000 + 1021, 17);
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, m_owner, file, 0x10000 + 12345, 16);
    // Display-topic's data is a file name in the help file.
    const char topicFile[] = "capture.htm";
    CKeldraHtmlHelp::Show(&RecordHelpCall, m_owner, nullptr, file, reinterpret_cast<DWORD_PTR>(topicFile), 0);

    ASSERT_EQ(7u, calls.size());
    const struct
    {
        HWND window;
        UINT command;
        DWORD_PTR data;
        std::vector<DWORD> pairs;
    } expected[] = {
        {m_owner, 15, 5637, {}},
        {m_owner, 1, 0, {}},
        {m_control, 16, 0, {1021, 5552, 0, 0}},
        {m_control, 17, 0, {1021, 5552, 0, 0}},
        {m_owner, 15, 5552, {}},
        {m_owner, 15, 5679, {}},
        {m_owner, 0, reinterpret_cast<DWORD_PTR>(topicFile), {}},
    };
    for (size_t i = 0; i < calls.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(file, calls[i].file);
        EXPECT_EQ(expected[i].window, calls[i].window);
        EXPECT_EQ(expected[i].command, calls[i].command);
        EXPECT_EQ(expected[i].pairs, calls[i].pairs);
        if (expected[i].pairs.empty())
        {
            EXPECT_EQ(expected[i].data, calls[i].data);
        }
    }
}

} // namespace
