// The drawing pad on the session's screen with the program's drawing cursors: its window and
// cursor, the strokes the mouse draws, what closes it, what it does to its owner, and what its
// opener sees when its window cannot be made.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "CKeldraDrawingPadWnd.h"
#include "CVxObserverDispatcher.h"
#include "DrawingPadWait.h"
#include "IMessage.h"
#include "VxDialogFunctions.h"
#include "WaitUntil.h"

namespace {

// Keeps the type ids of the pad's broadcasts, in order.
class PadRecorder : public stingray::foundation::IObserver
{
public:
    bool QueryGuid(REFGUID, void**) override { return false; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        received.push_back(message->GetTypeID());
    }
    std::vector<unsigned int> received;
};

// A plain top-level window that opens the pad, as the frame does.
class Owner
{
public:
    Owner() { window.CreateEx(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr, nullptr); }
    ~Owner() { window.DestroyWindow(); }
    CWnd window;
};

// Makes every window of the pad's class fail to come up for the holder's lifetime.
class RefusePadWindows
{
public:
    RefusePadWindows() : m_hook(SetWindowsHookExA(WH_CBT, &RefusePadWindows::Hook, nullptr, GetCurrentThreadId())) {}
    ~RefusePadWindows() { UnhookWindowsHookEx(m_hook); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND)
        {
            char className[64] = "";
            GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
            if (std::string(className) == "KeldraDrawingPadWnd")
                return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
};

CArray<UINT> Cursors(std::initializer_list<UINT> ids)
{
    CArray<UINT> list;
    for (UINT id : ids)
        list.Add(id);
    return list;
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

std::pair<DWORD, DWORD> HotSpotOf(HCURSOR cursor)
{
    ICONINFO info = {};
    if (!cursor || !GetIconInfo(cursor, &info))
        return {0xFFFF, 0xFFFF};
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return {info.xHotspot, info.yHotspot};
}

// The program's drawing cursor of that resource id, told apart by its hot spot.
std::pair<DWORD, DWORD> ProgramCursor(UINT id)
{
    HCURSOR cursor = static_cast<HCURSOR>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    const std::pair<DWORD, DWORD> hotSpot = HotSpotOf(cursor);
    if (cursor)
        DestroyCursor(cursor);
    return hotSpot;
}

// The cursor the pad puts up when the mouse is over it.
std::pair<DWORD, DWORD> ShownCursor(CKeldraDrawingPadWnd* pad)
{
    SendMessageA(pad->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(pad->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return HotSpotOf(GetCursor());
}

TEST(DrawingPadWndTest, CoversTheScreenOnTopOfEverythingAndLetsTheOwnerGoAfter)
{
    Owner owner;
    PadRecorder recorder;
    CKeldraDrawingPadWnd* pad =
        CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131, 132}), 1, 3, RGB(255, 0, 0), &recorder);
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(pad, CKeldraDrawingPadWnd::GetInstance());
    RECT r;
    GetWindowRect(pad->m_hWnd, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), r.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), r.bottom);
    const LONG_PTR exStyle = GetWindowLongPtrA(pad->m_hWnd, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TRANSPARENT);
    EXPECT_TRUE(IsWindowVisible(pad->m_hWnd));
    EXPECT_EQ(owner.window.m_hWnd, GetWindow(pad->m_hWnd, GW_OWNER));
    EXPECT_FALSE(owner.window.IsWindowEnabled());
    EXPECT_EQ(std::vector<unsigned int>{DrawingPadOpenedMessageId}, recorder.received);
    // The chosen one of the program's cursors.
    ASSERT_NE(ProgramCursor(131), ProgramCursor(132));
    EXPECT_EQ(ProgramCursor(132), ShownCursor(pad));

    pad->PostMessage(WM_CLOSE);
    ASSERT_TRUE(DrawingPadGone(10000));
    EXPECT_TRUE(owner.window.IsWindowEnabled());
    EXPECT_EQ((std::vector<unsigned int>{DrawingPadOpenedMessageId, DrawingPadClosedMessageId}), recorder.received);
}

TEST(DrawingPadWndTest, AnOwnerDisabledBeforeStaysDisabled)
{
    Owner owner;
    owner.window.EnableWindow(FALSE);
    PadRecorder recorder;
    CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131}), 0, 1, 0, &recorder);
    ASSERT_NE(nullptr, pad);
    pad->PostMessage(WM_CLOSE);
    ASSERT_TRUE(DrawingPadGone(10000));
    EXPECT_FALSE(owner.window.IsWindowEnabled());
}

TEST(DrawingPadWndTest, StrokesFollowTheMouseWithTheLeftButtonHeld)
{
    Owner owner;
    PadRecorder recorder;
    CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131}), 0, 2, 0, &recorder);
    ASSERT_NE(nullptr, pad);
    const HWND h = pad->m_hWnd;
    // Before any press a held button draws nothing.
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, At(5, 5));
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 20));
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, At(11, 22));
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, At(15, 30));
    SendMessageA(h, WM_LBUTTONUP, 0, At(15, 30));
    // Moves without the button add nothing.
    SendMessageA(h, WM_MOUSEMOVE, 0, At(40, 40));
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, At(50, 60));
    SendMessageA(h, WM_LBUTTONUP, 0, At(50, 60));
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, At(50, 60));
    const std::vector<std::vector<POINT>>& strokes = pad->GetStrokes();
    ASSERT_EQ(3u, strokes.size());
    const std::vector<std::vector<std::pair<LONG, LONG>>> expected = {
        {{10, 20}, {11, 22}, {15, 30}}, {{50, 60}}, {{50, 60}}};
    for (size_t i = 0; i < strokes.size(); ++i)
    {
        std::vector<std::pair<LONG, LONG>> got;
        for (const POINT& p : strokes[i])
            got.emplace_back(p.x, p.y);
        EXPECT_EQ(expected[i], got) << "stroke " << i;
    }
    pad->PostMessage(WM_CLOSE);
    ASSERT_TRUE(DrawingPadGone(10000));
}

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return color;
}

// What the user sees: a stroke drawn across the screen shows in the pen's colour along its whole
// length and across the pen's width, and nowhere beyond it.
TEST(DrawingPadWndTest, AStrokeShowsOnTheScreenInThePensColourAndWidth)
{
    const struct
    {
        int width;
        COLORREF color;
    } pens[] = {{1, RGB(0x20, 0x40, 0xF0)}, {9, RGB(0x10, 0xE0, 0x30)}, {25, RGB(0xF0, 0x20, 0xA0)}};
    const int y = 200;
    for (const auto& pen : pens)
    {
        SCOPED_TRACE(pen.width);
        Owner owner;
        PadRecorder recorder;
        CKeldraDrawingPadWnd* pad =
            CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131}), 0, pen.width, pen.color, &recorder);
        ASSERT_NE(nullptr, pad);
        const HWND h = pad->m_hWnd;
        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, At(100, y));
        SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, At(200, y));
        SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, At(300, y));
        SendMessageA(h, WM_LBUTTONUP, 0, At(300, y));
        // Every tenth pixel along the stroke, and the pen's edges across it.
        const int half = (pen.width - 1) / 2;
        std::vector<POINT> on;
        for (int x = 110; x <= 290; x += 10)
            on.push_back({x, y});
        on.push_back({200, y - half});
        on.push_back({200, y + half});
        EXPECT_TRUE(WaitUntil(
            [&] {
                PumpWaitingMessages();
                for (const POINT& p : on)
                {
                    if (ScreenPixel(p.x, p.y) != pen.color)
                        return false;
                }
                return true;
            },
            10000))
            << "the stroke is not on the screen";
        for (const POINT& p : {POINT{200, y - half - 3}, POINT{200, y + half + 3}, POINT{320, y}})
            EXPECT_NE(pen.color, ScreenPixel(p.x, p.y)) << p.x << "," << p.y;
        pad->PostMessage(WM_CLOSE);
        ASSERT_TRUE(DrawingPadGone(10000));
    }
}

TEST(DrawingPadWndTest, KeyDownAndRightClickCloseTheKeyReleaseDoesNot)
{
    const struct
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool closes;
    } cases[] = {
        {"a key released", WM_KEYUP, VK_SHIFT, false},
        {"a key pressed", WM_KEYDOWN, VK_SHIFT, true},
        {"a system key pressed", WM_SYSKEYDOWN, VK_MENU, true},
        {"a character", WM_CHAR, 'a', true},
        {"a right click", WM_RBUTTONUP, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Owner owner;
        PadRecorder recorder;
        CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131}), 0, 1, 0, &recorder);
        ASSERT_NE(nullptr, pad);
        const HWND h = pad->m_hWnd;
        PostMessageA(h, c.message, c.wParam, 0);
        if (c.closes)
        {
            EXPECT_TRUE(DrawingPadGone(10000));
            EXPECT_TRUE(owner.window.IsWindowEnabled());
            continue;
        }
        // The release went through the program's loop and the pad is still there.
        WaitUntil(
            [] {
                PumpWaitingMessages();
                MSG msg;
                return !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
            },
            10000);
        EXPECT_EQ(pad, CKeldraDrawingPadWnd::GetInstance());
        EXPECT_TRUE(IsWindow(h));
        pad->PostMessage(WM_CLOSE);
        EXPECT_TRUE(DrawingPadGone(10000));
    }
}

TEST(DrawingPadWndTest, APadThatCannotComeUpLeavesTheOwnerEnabledAndNothingBehind)
{
    Owner owner;
    PadRecorder recorder;
    {
        RefusePadWindows refuse;
        EXPECT_EQ(nullptr, CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131}), 0, 1, 0, &recorder));
    }
    EXPECT_TRUE(owner.window.IsWindowEnabled());
    EXPECT_EQ(nullptr, CKeldraDrawingPadWnd::GetInstance());
    EXPECT_TRUE(recorder.received.empty());
}

TEST(DrawingPadWndTest, ACursorChoiceOutsideTheListTakesTheFirstCursor)
{
    const struct
    {
        std::vector<UINT> ids;
        int index;
        UINT expected;
    } cases[] = {
        {{131, 132, 133, 134, 135}, 2, 133},
        {{131, 132, 133, 134, 135}, 4, 135},
        {{131, 132, 133, 134, 135}, 5, 131},
        {{131, 132, 133, 134, 135}, -1, 131},
        {{131}, 7, 131},
        {{}, 0, 0},
    };
    for (const auto& c : cases)
    {
        CArray<UINT> ids;
        for (UINT id : c.ids)
            ids.Add(id);
        EXPECT_EQ(c.expected, CKeldraDrawingPadWnd::PickCursorId(ids, c.index)) << c.index;
    }
    // Such a choice opens the pad.
    Owner owner;
    PadRecorder recorder;
    CKeldraDrawingPadWnd* pad = nullptr;
    EXPECT_NO_THROW(pad = CKeldraDrawingPadWnd::Open(&owner.window, Cursors({131, 132}), 9, 1, 0, &recorder));
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(ProgramCursor(131), ShownCursor(pad));
    pad->PostMessage(WM_CLOSE);
    EXPECT_TRUE(DrawingPadGone(10000));
}

} // namespace
