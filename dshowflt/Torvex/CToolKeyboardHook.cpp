#include "CToolKeyboardHook.h"

extern HINSTANCE g_hInst;

namespace {

// Shared by every process the hook is loaded into. Handles are kept in 32-bit fields, which
// the system guarantees to hold window and hook handles.
__attribute__((section(".tvxhook"), shared)) volatile LONG g_hHook[CToolKeyboardHook::KindCount] = {0, 0, 0};
__attribute__((section(".tvxhook"), shared)) volatile LONG g_hToolWnd[CToolKeyboardHook::KindCount] = {0, 0, 0};
__attribute__((section(".tvxhook"), shared)) volatile LONG g_bSwallow[CToolKeyboardHook::KindCount] = {0, 0, 0};

HOOKPROC ProcFor(CToolKeyboardHook::Kind kind, HOOKPROC region, HOOKPROC finder, HOOKPROC capTool)
{
    return kind == CToolKeyboardHook::RegionTool ? region : (kind == CToolKeyboardHook::FinderTool ? finder : capTool);
}

} // namespace

BOOL CToolKeyboardHook::Install(Kind kind, HWND hToolWnd, BOOL bSwallowOthers)
{
    Remove(kind);
    g_hToolWnd[kind] = HandleToLong(hToolWnd);
    g_bSwallow[kind] = bSwallowOthers ? 1 : 0;
    HHOOK hHook =
        SetWindowsHookExA(WH_KEYBOARD, ProcFor(kind, RegionHookProc, FinderHookProc, CapToolHookProc), g_hInst, 0);
    g_hHook[kind] = HandleToLong(hHook);
    return hHook != NULL;
}

void CToolKeyboardHook::Remove(Kind kind)
{
    HHOOK hHook = static_cast<HHOOK>(LongToHandle(g_hHook[kind]));
    g_hHook[kind] = 0;
    g_hToolWnd[kind] = 0;
    if (hHook != NULL)
        UnhookWindowsHookEx(hHook);
}

BOOL CToolKeyboardHook::IsInstalled(Kind kind)
{
    return g_hHook[kind] != 0;
}

LRESULT CALLBACK CToolKeyboardHook::RegionHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return HookProc(RegionTool, nCode, wParam, lParam);
}

LRESULT CALLBACK CToolKeyboardHook::FinderHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return HookProc(FinderTool, nCode, wParam, lParam);
}

LRESULT CALLBACK CToolKeyboardHook::CapToolHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return HookProc(CapTool, nCode, wParam, lParam);
}

LRESULT CToolKeyboardHook::HookProc(Kind kind, int nCode, WPARAM wParam, LPARAM lParam)
{
    HHOOK hHook = static_cast<HHOOK>(LongToHandle(g_hHook[kind]));
    if (nCode != HC_ACTION)
        return CallNextHookEx(hHook, nCode, wParam, lParam);
    // The tool may have ended, or this may be a process where it never ran: only a live tool
    // window receives the key.
    HWND hTool = static_cast<HWND>(LongToHandle(g_hToolWnd[kind]));
    if (hTool == NULL || !IsWindow(hTool))
        return CallNextHookEx(hHook, nCode, wParam, lParam);
    PostMessageA(hTool, WM_TOOL_KEY, wParam, lParam);
    if (g_bSwallow[kind] && wParam != VK_ESCAPE)
        return 1;
    return CallNextHookEx(hHook, nCode, wParam, lParam);
}
