#include "KfwMessageBox.h"

#include <algorithm>
#include <cstring>

#include "CFont.h"
#include "CWnd.h"
#include "DeviceContexts.h"

namespace {

// A window manager lays a title bar out in its own font, with the window's icon, a minimize, a
// maximize and a close button and room around them: besides the caption's text it takes about
// eight caption buttons' width (measured under Openbox, whose title shows whole from 125 pixels
// beyond the text with 18-pixel caption buttons).
const int kTitleBarButtons = 8;

// One box's call: the hook that finds the box once the platform has laid it out, and whether it
// has. A box opened while another one waits (from a timer of its modal loop) is the innermost
// call's, so the calls nest.
struct BoxCall
{
    HHOOK hook = nullptr;
    bool laidOut = false;
    BoxCall* outer = nullptr;
};

thread_local BoxCall* t_call = nullptr;

bool IsDialogWindow(HWND window)
{
    char className[16] = {};
    return ::GetClassNameA(window, className, sizeof(className)) > 0 && std::strcmp(className, "#32770") == 0;
}

// A font selected into a device context while the holder lives.
class SelectedFont
{
public:
    SelectedFont(HDC dc, HFONT font) : m_dc(dc), m_previous(::SelectObject(dc, font)) {}
    ~SelectedFont() { ::SelectObject(m_dc, m_previous); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// The caption's width in the system's caption font; 0 when it has none or cannot be measured.
LONG CaptionTextWidth(HWND box, const NONCLIENTMETRICSA& metrics)
{
    char caption[256] = {};
    const int length = ::GetWindowTextA(box, caption, sizeof(caption));
    CFont font;
    if (length <= 0 || !font.CreateFontIndirect(&metrics.lfCaptionFont))
        return 0;
    CClientDC dc(CWnd::FromHandle(box));
    if (!dc.GetSafeHdc())
        return 0;
    const SelectedFont selected(dc, font);
    SIZE size = {};
    return ::GetTextExtentPoint32A(dc, caption, length, &size) ? size.cx : 0;
}

void WidenToTitle(HWND box)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return;
    const LONG text = CaptionTextWidth(box, metrics);
    RECT window = {};
    RECT client = {};
    if (text == 0 || !::GetWindowRect(box, &window) || !::GetClientRect(box, &client))
        return;
    const LONG width = window.right - window.left;
    const LONG frame = width - (client.right - client.left);
    const LONG needed = text + kTitleBarButtons * metrics.iCaptionWidth + frame;
    if (width >= needed)
        return;
    const LONG added = needed - width;
    // Where the platform centred the box, inside the work area of its monitor.
    LONG left = window.left - added / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoA(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor))
        left = std::max(monitor.rcWork.left, std::min(left, monitor.rcWork.right - needed));
    ::SetWindowPos(box, nullptr, left, window.top, needed, window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        RECT place = {};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&place), 2);
        ::SetWindowPos(child, nullptr, place.left + added / 2, place.top, 0, 0,
                       SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// After a window procedure has handled a message: the box's WM_INITDIALOG, once the platform has
// sized and placed it and before it shows.
LRESULT CALLBACK AfterWindowProc(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    BoxCall* call = t_call;
    if (code == HC_ACTION && call && !call->laidOut && message->message == WM_INITDIALOG &&
        IsDialogWindow(message->hwnd))
    {
        call->laidOut = true;
        WidenToTitle(message->hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The call's hook while the box lives; a box is shown without it when no hook can be set.
class BoxCallScope
{
public:
    BoxCallScope()
    {
        m_call.outer = t_call;
        m_call.hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterWindowProc, nullptr, ::GetCurrentThreadId());
        t_call = &m_call;
    }
    ~BoxCallScope()
    {
        t_call = m_call.outer;
        if (m_call.hook)
            ::UnhookWindowsHookEx(m_call.hook);
    }
    BoxCallScope(const BoxCallScope&) = delete;
    BoxCallScope& operator=(const BoxCallScope&) = delete;

private:
    BoxCall m_call;
};

} // namespace

namespace kfw {

int MessageBoxWithWholeTitle(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const BoxCallScope scope;
    return ::MessageBoxA(owner, text, caption, type);
}

} // namespace kfw
