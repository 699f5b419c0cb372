/*
 * Turns a click or the Enter key on the expand item into a WM_COMMAND posted to the frame. The
 * static hook procedures look up the main window's organizer and hand the event to its member
 * function, which searches the open popups in m_trace, outermost first. When that function returns
 * TRUE the hook returns 1 and the menu loop never gets the event; otherwise the event goes on to
 * the next hook.
 */
#include "CVxBitmapMenuOrganizer.h"

#include "CFrameWnd.h"
#include "CVxBitmapMenu.h"
#include "CWinApp.h"
#include "KfwCallbacks.h"

// The thread hooks that run while a menu of the organizer's frame is open: they see the clicks
// and keys that choose the expand item.

namespace {

// Both handles are shared by all organizers. Null means not installed, which keeps a repeated
// InstallHooks from stacking a second hook.
HHOOK g_mouseHook = nullptr;
HHOOK g_keyboardHook = nullptr;

} // namespace

void CVxBitmapMenuOrganizer::InstallHooks()
{
    if (!g_mouseHook)
        g_mouseHook = ::SetWindowsHookExA(WH_MOUSE, MouseHookProc, nullptr, ::GetCurrentThreadId());
    if (!g_keyboardHook)
        g_keyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, ::GetCurrentThreadId());
}

void CVxBitmapMenuOrganizer::RemoveHooks()
{
    if (g_mouseHook)
        ::UnhookWindowsHookEx(g_mouseHook);
    if (g_keyboardHook)
        ::UnhookWindowsHookEx(g_keyboardHook);
    g_mouseHook = nullptr;
    g_keyboardHook = nullptr;
}

BOOL CVxBitmapMenuOrganizer::AreHooksInstalled()
{
    return g_mouseHook != nullptr || g_keyboardHook != nullptr;
}

CVxBitmapMenuOrganizer* CVxBitmapMenuOrganizer::FindMainOrganizer()
{
    CWnd* main = AfxGetMainWnd();
    return main ? FindOrganizer(main->m_hWnd) : nullptr;
}

LRESULT CALLBACK CVxBitmapMenuOrganizer::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // An exception must not travel through the system code that calls the hook, so it is stored
    // and the event passed on.
    try
    {
        // The range takes in the presses, releases and double clicks of the left and right
        // buttons; mouse moves lie below it and fall through.
        if (nCode >= 0 && wParam >= WM_LBUTTONDOWN && wParam <= WM_RBUTTONDBLCLK)
        {
            CVxBitmapMenuOrganizer* organizer = FindMainOrganizer();
            const MOUSEHOOKSTRUCT* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            if (organizer && mouse && organizer->MouseHook(static_cast<UINT>(wParam), mouse->pt))
                return 1;
        }
    }
    catch (...)
    {
        kfw::StoreCallbackException();
    }
    return ::CallNextHookEx(g_mouseHook, nCode, wParam, lParam);
}

BOOL CVxBitmapMenuOrganizer::MouseHook(UINT message, POINT pt)
{
    for (int k = 0; k < m_nOpenDepth && k < m_trace.GetSize(); ++k)
    {
        HMENU menu = m_trace[k].hMenu;
        HWND window = PopupWindow(menu);
        RECT rect = {};
        if (!window || !::GetWindowRect(window, &rect) || !::PtInRect(&rect, pt))
            continue;
        // A click in a popup that has deeper ones open closes those first. With three popups open
        // and a click in the outermost, the depth drops from 3 to 1 and the windows at indexes 1
        // and 2 each get an Escape. The old depth is kept in a local because the loop still needs
        // it.
        if (k + 1 < m_nOpenDepth)
        {
            int depth = m_nOpenDepth;
            m_nOpenDepth = k + 1;
            for (int deeper = k + 1; deeper < depth && deeper < m_trace.GetSize(); ++deeper)
            {
                if (HWND shown = PopupWindow(m_trace[deeper].hMenu))
                    ::SendMessageA(shown, WM_KEYDOWN, VK_ESCAPE, 0x10001);
            }
        }
        int item = ::MenuItemFromPoint(window, menu, pt);
        if (item < 0 || ::GetMenuItemID(menu, item) != CVxBitmapMenu::ExpandItemId)
            return FALSE;
        // The press is swallowed without effect and the release posts the command, so a single
        // click expands once. Posting lets the hook return before the frame acts.
        if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN)
            ::PostMessageA(m_hFrameWnd, WM_COMMAND, CVxBitmapMenu::ExpandItemId, 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK CVxBitmapMenuOrganizer::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (nCode >= 0 && wParam == VK_RETURN)
        {
            CVxBitmapMenuOrganizer* organizer = FindMainOrganizer();
            if (organizer && organizer->KeyboardHook(wParam, lParam))
                return 1;
        }
    }
    catch (...)
    {
        kfw::StoreCallbackException();
    }
    return ::CallNextHookEx(g_keyboardHook, nCode, wParam, lParam);
}

BOOL CVxBitmapMenuOrganizer::KeyboardHook(WPARAM, LPARAM flags)
{
    // Enter concerns only the popup whose window is topmost; if that is no popup of the trace, the
    // key goes on untouched.
    HWND top = ::GetTopWindow(nullptr);
    for (int k = 0; k < m_nOpenDepth && k < m_trace.GetSize(); ++k)
    {
        HMENU menu = m_trace[k].hMenu;
        if (PopupWindow(menu) != top)
            continue;
        // The expand item counts only as the last item and only while highlighted, so Enter on any
        // other item works as usual.
        int last = ::GetMenuItemCount(menu) - 1;
        if (last < 0 || ::GetMenuItemID(menu, last) != CVxBitmapMenu::ExpandItemId ||
            !(::GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_HILITE))
            return FALSE;
        // Only the key going down (no context, transition or repeat bits) expands.
        if (static_cast<DWORD>(flags) < 0x20000000u)
            ::PostMessageA(m_hFrameWnd, WM_COMMAND, CVxBitmapMenu::ExpandItemId, 0);
        // Repeats and the release are swallowed too, although they post nothing.
        return TRUE;
    }
    return FALSE;
}
