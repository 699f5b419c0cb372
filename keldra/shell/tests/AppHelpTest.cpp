// The application's help overrides on the real application object, with the help library's
// entry replaced by a recorder: WinHelp commands become HTML Help commands, contexts become
// topics, and context-menu and WM_HELP help get a pair list or context help, never a number where
// the library reads a pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKeldraApp.h"
#include "CKeldraHtmlHelp.h"
#include "ShellTestSupport.h"

namespace {

struct HelpCall
{
    HWND window;
    std::string file;
    UINT command;
    DWORD_PTR data;
    std::vector<DWORD> pairs;
};
std::vector<HelpCall> g_calls;

HWND WINAPI RecordHelp(HWND window, LPCSTR file, UINT command, DWORD_PTR data)
{
    HelpCall call{window, file ? file : "", command, data, {}};
    if (command == 16 || command == 17)
    {
        for (const DWORD* pair = reinterpret_cast<const DWORD*>(data);; pair += 2)
        {
            call.pairs.insert(call.pairs.end(), {pair[0], pair[1]});
            if (pair[0] == 0 && pair[1] == 0)
                break;
        }
    }
    g_calls.push_back(call);
    return nullptr;
}

TEST(AppHelpTest, EveryHelpRequestReachesHtmlHelpWithATopic)
{
    ProgramRegistryKey registry;
    CKeldraApp app;
    app.m_strHelpFilePath = "C:\\Help\\Keldra.chm";
    KeldraHtmlHelpEntry previous = CKeldraHtmlHelp::SetDefaultEntry(&RecordHelp);
    HWND dialog = CreateWindowA("STATIC", "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    HWND control = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1021)), nullptr, nullptr);

    const struct
    {
        const char* name;
        bool focusOnControl;
        void (*request)(CKeldraApp&);
        UINT command;
        DWORD_PTR data;
        std::vector<DWORD> pairs;
    } cases[] = {
        {"context help", false, [](CKeldraApp& a) { a.WinHelp(0x20000 + 9600, HELP_CONTEXT); }, 15, 5637, {}},
        {"frame's context help", false, [](CKeldraApp& a) { a.WinHelpInternal(0x10000 + 32918); }, 15, 5696, {}},
        {"system command", false, [](CKeldraApp& a) { a.WinHelp(0x10000 + 0xEF20, HELP_CONTEXT); }, 15, 5679, {}},
        {"index opens the contents", false, [](CKeldraApp& a) { a.WinHelp(0, HELP_INDEX); }, 1, 0, {}},
        {"finder opens the contents", false, [](CKeldraApp& a) { a.WinHelp(7, HELP_FINDER); }, 1, 7, {}},
        {"WM_HELP on a control",
         true,
         [](CKeldraApp& a) { a.WinHelp(0x20000 + 1021, HELP_WM_HELP); },
         17,
         0,
         {1021, 5552, 0, 0}},
        {"context menu on a control",
         true,
         [](CKeldraApp& a) { a.WinHelp(0x20000 + 1021, HELP_CONTEXTMENU); },
         16,
         0,
         {1021, 5552, 0, 0}},
        {"WM_HELP without a control",
         false,
         [](CKeldraApp& a) { a.WinHelp(0x20000 + 1021, HELP_WM_HELP); },
         15,
         5552,
         {}},
        {"HTML Help directly", false, [](CKeldraApp& a) { a.HtmlHelp(0x20000 + 130); }, 15, 5679, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetFocus(c.focusOnControl ? control : dialog);
        g_calls.clear();
        c.request(app);
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ("C:\\Help\\Keldra.chm", g_calls[0].file);
        EXPECT_EQ(c.command, g_calls[0].command);
        EXPECT_EQ(c.pairs, g_calls[0].pairs);
        if (c.pairs.empty())
        {
            EXPECT_EQ(c.data, g_calls[0].data);
        }
        else
        {
            EXPECT_EQ(control, g_calls[0].window);
        }
    }
    DestroyWindow(dialog);
    CKeldraHtmlHelp::SetDefaultEntry(previous);
}

} // namespace
