#include "DialogDriver.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "WaitUntil.h"

namespace {

// How long the driver waits at most for a dialog to answer or to close.
const DWORD kDialogWaitMs = 15000;

std::string ClassOf(HWND hWnd);

struct FindChild
{
    int id;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindChildById(HWND hWnd, LPARAM lParam)
{
    FindChild* search = reinterpret_cast<FindChild*>(lParam);
    if (::GetDlgCtrlID(hWnd) == search->id && (!search->className || ClassOf(hWnd) == search->className))
    {
        // Prefer a visible control: property pages keep hidden siblings with the same ids.
        if (!search->found || (!::IsWindowVisible(search->found) && ::IsWindowVisible(hWnd)))
            search->found = hWnd;
    }
    return TRUE;
}

std::string WindowTextOf(HWND hWnd)
{
    char buffer[4096] = "";
    // WM_GETTEXT sent across threads is answered even while the other thread waits in a loop.
    ::SendMessageA(hWnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::string ClassOf(HWND hWnd)
{
    char buffer[256] = "";
    ::GetClassNameA(hWnd, buffer, sizeof buffer);
    return buffer;
}

struct ThreadDialogs
{
    std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialog(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) && ClassOf(hWnd) == "#32770")
        reinterpret_cast<ThreadDialogs*>(lParam)->dialogs.push_back(hWnd);
    return TRUE;
}

struct ChildDialogSearch
{
    HWND found;
};

BOOL CALLBACK FindChildDialogProc(HWND hWnd, LPARAM lParam)
{
    ChildDialogSearch* search = reinterpret_cast<ChildDialogSearch*>(lParam);
    if (!search->found && ClassOf(hWnd) == "#32770" && ::IsWindowVisible(hWnd))
        search->found = hWnd;
    return TRUE;
}

HWND RequireItem(const DriverWindow& window, int id)
{
    HWND item = window.Item(id);
    if (!item)
        throw std::runtime_error("no control " + std::to_string(id) + " in \"" + window.Caption() + "\"");
    return item;
}

} // namespace

std::string DriverWindow::Caption() const
{
    return WindowTextOf(m_hWnd);
}

RECT DriverWindow::ClientRect() const
{
    RECT rect = {};
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

RECT DriverWindow::WindowRect() const
{
    RECT rect = {};
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

int DriverWindow::TitleShortfall() const
{
    const std::string caption = Caption();
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return -1;
    SIZE text = {};
    const HDC dc = ::GetDC(m_hWnd);
    const HFONT font = ::CreateFontIndirectA(&metrics.lfCaptionFont);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    ::SelectObject(dc, previous);
    ::DeleteObject(font);
    ::ReleaseDC(m_hWnd, dc);
    // A window manager lays the title bar out in a font of its own, bolder than the system's, with
    // the window's frame, its icon, a minimize, a maximize and a close button, and room around each
    // and around the text. Measured under Openbox with 18-pixel caption buttons: titles 91 to 228
    // pixels wide in the system's caption font show whole in a window up to 120 pixels wider than
    // their text, and are cut ("Kova S...necraft") in one 112 to 116 pixels wider.
    const LONG besideText = ::MulDiv(120, metrics.iCaptionWidth, 18);
    const RECT window = WindowRect();
    return std::max<LONG>(0, text.cx + besideText - (window.right - window.left));
}

HWND DriverWindow::Item(int id) const
{
    // The dialog's own control first; then controls of pages and child templates.
    HWND own = ::GetDlgItem(m_hWnd, id);
    if (own && ::IsWindowVisible(own))
        return own;
    FindChild search = {id, nullptr, own};
    ::EnumChildWindows(m_hWnd, FindChildById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DriverWindow::ItemOfClass(int id, const char* className) const
{
    FindChild search = {id, className, nullptr};
    ::EnumChildWindows(m_hWnd, FindChildById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string DriverWindow::Text(int id) const
{
    return WindowTextOf(RequireItem(*this, id));
}

std::string DriverWindow::ClassName(int id) const
{
    return ClassOf(RequireItem(*this, id));
}

bool DriverWindow::Visible(int id) const
{
    HWND item = Item(id);
    return item && ::IsWindowVisible(item);
}

bool DriverWindow::Enabled(int id) const
{
    return ::IsWindowEnabled(RequireItem(*this, id)) != FALSE;
}

bool DriverWindow::Checked(int id) const
{
    return ::SendMessageA(RequireItem(*this, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

RECT DriverWindow::Rect(int id) const
{
    RECT rect = {};
    ::GetWindowRect(RequireItem(*this, id), &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND DriverWindow::Focus() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(m_hWnd, nullptr), &info);
    return info.hwndFocus;
}

void DriverWindow::SetText(int id, const std::string& text)
{
    ::SendMessageA(RequireItem(*this, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void DriverWindow::Click(int id)
{
    ::SendMessageA(RequireItem(*this, id), BM_CLICK, 0, 0);
    // A sent message runs inside the other thread's GetMessage without waking the loop that
    // waits there; a posted one makes that loop look at whether its dialog ended.
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

void DriverWindow::PostClick(int id)
{
    ::PostMessageA(RequireItem(*this, id), BM_CLICK, 0, 0);
}

void DriverWindow::SetCheck(int id, bool checked)
{
    if (Checked(id) != checked)
        Click(id);
}

void DriverWindow::Key(UINT vk)
{
    HWND target = Focus();
    if (!target)
        target = m_hWnd;
    UINT scan = ::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    ::PostMessageA(target, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
    ::PostMessageA(target, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}

void DriverWindow::Close()
{
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

HWND DriverWindow::ChildDialog() const
{
    ChildDialogSearch search = {nullptr};
    ::EnumChildWindows(m_hWnd, FindChildDialogProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DialogDriver::DialogDriver() : m_threadId(::GetCurrentThreadId())
{
}

DialogDriver::~DialogDriver()
{
    Finish();
}

void DialogDriver::Expect(Script script, const std::string& caption, DWORD timeoutMs)
{
    if (m_started)
        throw std::logic_error("DialogDriver: all scripts must be queued before the driver starts");
    m_steps.push_back({std::move(script), caption, timeoutMs});
}

void DialogDriver::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread = std::thread(&DialogDriver::Run, this);
}

std::string DialogDriver::Finish()
{
    m_finishing = true;
    if (m_started && m_thread.joinable())
        m_thread.join();
    return m_failures;
}

// A new visible dialog of the watched thread (of the step's caption, when given); null when none.
HWND DialogDriver::NewDialog(const std::string& caption) const
{
    ThreadDialogs found;
    ::EnumThreadWindows(m_threadId, CollectDialog, reinterpret_cast<LPARAM>(&found));
    for (HWND candidate : found.dialogs)
    {
        bool seen = false;
        for (HWND driven : m_driven)
            seen = seen || driven == candidate;
        if (!seen && (caption.empty() || WindowTextOf(candidate) == caption))
            return candidate;
    }
    return nullptr;
}

// The code path may still show the dialog after its wait ended; left open, it would hold the code
// path (and the test) until the program is ended. It is cancelled when it comes, unless the code
// path returned first.
void DialogDriver::CancelLateDialog(const std::string& caption)
{
    HWND late = nullptr;
    WaitUntil(
        [&] {
            late = NewDialog(caption);
            return late != nullptr || m_finishing;
        },
        INFINITE);
    if (!late)
        return;
    m_failures += "it showed later and was cancelled; ";
    ::PostMessageA(late, WM_COMMAND, IDCANCEL, 0);
}

void DialogDriver::Run()
{
    for (const Step& step : m_steps)
    {
        HWND dialog = nullptr;
        WaitUntil(
            [&] {
                dialog = NewDialog(step.caption);
                return dialog != nullptr;
            },
            step.timeoutMs);
        if (!dialog)
        {
            m_failures += "no dialog \"" + step.caption + "\" appeared in " + std::to_string(step.timeoutMs) + " ms; ";
            CancelLateDialog(step.caption);
            return;
        }
        m_driven.push_back(dialog);
        // The script starts once the dialog's thread answers messages again: a dialog is shown
        // before its thread enters the loop that runs it.
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kDialogWaitMs, &answer);
        DriverWindow window(dialog);
        try
        {
            step.script(window);
        }
        catch (const std::exception& e)
        {
            m_failures += std::string("script failed: ") + e.what() + "; ";
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
    }
    // Every driven dialog must close; one that stays open is cancelled so the code path returns.
    const auto open = [](HWND dialog) { return ::IsWindow(dialog) && ::IsWindowVisible(dialog); };
    WaitUntil([&] { return std::none_of(m_driven.begin(), m_driven.end(), open); }, kDialogWaitMs);
    for (HWND dialog : m_driven)
    {
        if (open(dialog))
        {
            m_failures += "dialog \"" + WindowTextOf(dialog) + "\" stayed open; ";
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
}
