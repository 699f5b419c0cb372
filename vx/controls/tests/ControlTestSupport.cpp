/*
 * Turns a plain top-level window into a log of what its child controls report. Each notification,
 * command or scroll message is appended to one event list as it arrives, and Codes filters that
 * list by message, keeping the order. Notifications go to the test's callback first, then into the
 * list.
 */
#include "ControlTestSupport.h"

#include "VxControlNotify.h"

BOOL RecordingParent::CreateTop(int width, int height)
{
    RegisterFrameworkClass("VxControlTestParent", CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CreateEx(0, "VxControlTestParent", "Controls", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, width,
                  height, nullptr, nullptr))
        return FALSE;
    ::SetForegroundWindow(m_hWnd);
    return TRUE;
}

std::vector<UINT> RecordingParent::Codes(UINT message) const
{
    std::vector<UINT> codes;
    for (const Event& e : events)
    {
        if (e.message == message)
            codes.push_back(e.code);
    }
    return codes;
}

BOOL RecordingParent::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_NOTIFY:
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code < 0x8000 || header->code >= 0xFFFFF000u) // our controls' small codes
        {
            if (onNotify)
                onNotify(this, header);
            int value = 0;
            char className[64] = "";
            ::GetClassNameA(header->hwndFrom, className, sizeof className);
            // Only the value combo's header is followed by a value, so reading one behind another
            // sender's NMHDR could run past its structure.
            if (lstrcmpA(className, "KVValueComboClass") == 0)
                value = reinterpret_cast<VXNMVALUE*>(header)->value;
            events.push_back({message, static_cast<UINT>(header->idFrom), header->code, value});
        }
        break;
    }
    case WM_COMMAND:
        // Menus and accelerators send WM_COMMAND with a zero lParam, so only controls are
        // recorded.
        if (lParam)
            events.push_back({message, LOWORD(wParam), HIWORD(wParam), 0});
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        events.push_back({message, static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))), LOWORD(wParam),
                          static_cast<short>(HIWORD(wParam))});
        *pResult = 0;
        return TRUE;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}
