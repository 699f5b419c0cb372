#include "CDvdEventPoster.h"

#include <map>
#include <memory>

namespace {

struct PostedRecord
{
    DvdEventRecord event;
    const CDvdEventPoster* owner;
    // While the window's procedure runs for it: a detaching owner leaves it to the hook.
    bool delivering;
};

// The procedure put in front of one target window: the records in flight to it, and how many
// of its messages lost their record before the window came to them. As a base object it keeps
// the module loaded while installed.
struct WindowHook : public CBaseObject
{
    WindowHook() : CBaseObject(NAME("Vexora disc event hook")) {}

    WNDPROC original = NULL;
    UINT message = 0;
    std::map<LPARAM, std::unique_ptr<PostedRecord>> inFlight;
    long dropped = 0;
};

// Every hook, by window; the hooks and their records are reached only under this lock.
CCritSec g_hookLock;

std::map<HWND, std::unique_ptr<WindowHook>>& Hooks()
{
    static std::map<HWND, std::unique_ptr<WindowHook>> hooks;
    return hooks;
}

LRESULT CALLBACK HookProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Under the lock, on the window's thread: takes the hook away when nothing is in flight and no
// one has put a procedure in front of it since.
void RemoveIfIdle(HWND hwnd, WindowHook& hook)
{
    if (!hook.inFlight.empty() || hook.dropped > 0 ||
        GetWindowLongPtrW(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(HookProc))
    {
        return;
    }
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook.original));
    Hooks().erase(hwnd);
}

LRESULT HookMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = NULL;
    bool event = false;
    {
        CAutoLock lock(&g_hookLock);
        auto found = Hooks().find(hwnd);
        if (found == Hooks().end())
        {
            return DefWindowProcW(hwnd, uMsg, wParam, lParam);
        }
        WindowHook& hook = *found->second;
        original = hook.original;
        if (uMsg == WM_NCDESTROY)
        {
            // The window goes: whatever is still in its queue is never handled.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            Hooks().erase(found);
        }
        else if (uMsg == hook.message && wParam == CDvdEventPoster::kKind)
        {
            auto record = hook.inFlight.find(lParam);
            if (record == hook.inFlight.end())
            {
                // Its record went with a detached or released poster: dropped unread.
                hook.dropped--;
                RemoveIfIdle(hwnd, hook);
                return 0;
            }
            record->second->delivering = true;
            event = true;
        }
    }
    const LRESULT result = CallWindowProcW(original, hwnd, uMsg, wParam, lParam);
    if (event)
    {
        CAutoLock lock(&g_hookLock);
        auto found = Hooks().find(hwnd);
        if (found != Hooks().end())
        {
            found->second->inFlight.erase(lParam);
            RemoveIfIdle(hwnd, *found->second);
        }
    }
    return result;
}

LRESULT CALLBACK HookProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return HookMessage(hwnd, uMsg, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

CDvdEventPoster::~CDvdEventPoster()
{
    SetTarget(NULL, 0);
}

void CDvdEventPoster::SetTarget(HWND window, UINT message)
{
    CAutoLock lock(&m_cs);
    if (window == m_window && message == m_message)
    {
        return;
    }
    FreeRecords();
    m_window = window;
    m_message = message;
}

void CDvdEventPoster::FreeRecords()
{
    CAutoLock lock(&g_hookLock);
    for (auto& entry : Hooks())
    {
        WindowHook& hook = *entry.second;
        for (auto record = hook.inFlight.begin(); record != hook.inFlight.end();)
        {
            if (record->second->owner != this)
            {
                ++record;
            }
            else if (record->second->delivering)
            {
                // The window reads it now; the hook frees it when the window returns.
                record->second->owner = NULL;
                ++record;
            }
            else
            {
                record = hook.inFlight.erase(record);
                hook.dropped++;
            }
        }
    }
}

HRESULT CDvdEventPoster::Post(long code, LONG_PTR parameter)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cs);
        if (m_window == NULL)
        {
            return S_FALSE;
        }
        std::unique_ptr<PostedRecord> record(new PostedRecord{{code, parameter}, this, false});
        const LPARAM value = reinterpret_cast<LPARAM>(&record->event);
        CAutoLock hooks(&g_hookLock);
        auto found = Hooks().find(m_window);
        if (found == Hooks().end())
        {
            std::unique_ptr<WindowHook> hook(new WindowHook);
            hook->message = m_message;
            SetLastError(ERROR_SUCCESS);
            hook->original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProc)));
            if (hook->original == NULL)
            {
                const DWORD error = GetLastError();
                return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
            }
            found = Hooks().emplace(m_window, std::move(hook)).first;
        }
        WindowHook& hook = *found->second;
        if (hook.message != m_message)
        {
            // One window takes the events of one message.
            return E_INVALIDARG;
        }
        hook.inFlight.emplace(value, std::move(record));
        if (!PostMessageW(m_window, m_message, kKind, value))
        {
            const DWORD error = GetLastError();
            hook.inFlight.erase(value);
            return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : ERROR_INVALID_WINDOW_HANDLE);
        }
        return S_OK;
    });
}

long CDvdEventPoster::Pending() const
{
    CAutoLock lock(&g_hookLock);
    long pending = 0;
    for (const auto& entry : Hooks())
    {
        for (const auto& record : entry.second->inFlight)
        {
            pending += record.second->owner == this ? 1 : 0;
        }
    }
    return pending;
}
