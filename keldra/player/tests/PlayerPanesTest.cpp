// Reading a status bar pane while its owner changes it: the dialog driver reads the player's
// panes from its own thread, and the player sets them as it goes, so a pane may grow between the
// length asked for and the text copied. A buffer sized by the length took the longer text past
// its end, a heap overwrite the 32-bit build's replacer dialog tests met as crashes in later cases.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "PlayerPanes.h"
#include "PlayerResources.h"

namespace {

const char kLongerText[] = "                      00:00:01.250 recorded, a pane text longer than the one asked for";

WNDPROC g_barProc = nullptr;

// The owner sets a longer text just before the bar answers for the text, after any length it
// answered before.
LRESULT CALLBACK GrowingBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == SB_GETTEXTA)
        ::CallWindowProcA(g_barProc, bar, SB_SETTEXTA, wParam, reinterpret_cast<LPARAM>(kLongerText));
    return ::CallWindowProcA(g_barProc, bar, message, wParam, lParam);
}

bool EveryHeapValid()
{
    std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps)
    {
        if (!::HeapValidate(heap, 0, nullptr))
            return false;
    }
    return true;
}

} // namespace

TEST(PlayerPanesTest, APaneThatGrowsWhileItIsReadComesWholeAndOverwritesNothing)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ASSERT_TRUE(::InitCommonControlsEx(&controls));
    const HWND player = ::CreateWindowExA(0, "STATIC", "player", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr,
                                          ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, player);
    const HWND bar =
        ::CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD, 0, 0, 0, 0, player,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MMPLAYER_STATUS_BAR)), nullptr, nullptr);
    ASSERT_NE(nullptr, bar);
    ::SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Paused"));
    g_barProc =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GrowingBarProc)));
    ASSERT_TRUE(EveryHeapValid());

    const std::string text = PaneText(player, 0);
    const bool heapsValid = EveryHeapValid();

    ::SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_barProc));
    ::DestroyWindow(player);
    EXPECT_TRUE(heapsValid) << "reading the pane wrote past its buffer";
    EXPECT_EQ(kLongerText, text);
}
