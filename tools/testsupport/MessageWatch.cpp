/*
 * Routes a thread's messages from the system's hooks to the watches living on that thread. The
 * first watch of a kind sets the hook, later ones join its list, and the last to go removes it.
 * The hook procedures pass what they get as an MSG to Dispatch, which calls the watches in the
 * order they were made. Hooks and lists are per thread, so a watch must be destroyed on the thread
 * that made it.
 */
#include "MessageWatch.h"

#include <algorithm>
#include <vector>

namespace {

// One hook of each kind per thread, whatever number of watches share it: two hooks would hand
// every message to every watch twice.
struct ThreadHooks
{
    HHOOK hook[2] = {nullptr, nullptr};
    std::vector<MessageWatch*> watches[2];
};

thread_local ThreadHooks t_hooks;

} // namespace

MessageWatch::MessageWatch(Kind kind, Callback callback) : m_kind(kind), m_callback(std::move(callback))
{
    HHOOK& hook = t_hooks.hook[kind];
    if (!hook)
        hook = SetWindowsHookExA(kind == Sent ? WH_CALLWNDPROC : WH_GETMESSAGE, kind == Sent ? &SentHook : &TakenHook,
                                 nullptr, GetCurrentThreadId());
    m_hooked = hook != nullptr;
    if (m_hooked)
        t_hooks.watches[kind].push_back(this);
}

MessageWatch::~MessageWatch()
{
    if (!m_hooked)
        return;
    std::vector<MessageWatch*>& watches = t_hooks.watches[m_kind];
    watches.erase(std::find(watches.begin(), watches.end(), this));
    if (watches.empty())
    {
        UnhookWindowsHookEx(t_hooks.hook[m_kind]);
        t_hooks.hook[m_kind] = nullptr;
    }
}

void MessageWatch::Dispatch(Kind kind, const MSG& message)
{
    // A callback may end a watch (its own or another's): walk a copy.
    const std::vector<MessageWatch*> watches = t_hooks.watches[kind];
    for (MessageWatch* watch : watches)
    {
        // Looked up again before each call: an earlier callback may have destroyed this watch, and
        // the copied pointer would dangle.
        const std::vector<MessageWatch*>& live = t_hooks.watches[kind];
        if (std::find(live.begin(), live.end(), watch) != live.end())
            watch->m_callback(message);
    }
}

LRESULT CALLBACK MessageWatch::SentHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION)
    {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        MSG message = {};
        message.hwnd = sent->hwnd;
        message.message = sent->message;
        message.wParam = sent->wParam;
        message.lParam = sent->lParam;
        Dispatch(Sent, message);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MessageWatch::TakenHook(int code, WPARAM wParam, LPARAM lParam)
{
    // A peek that leaves the message queued arrives as PM_NOREMOVE; passing it on would report the
    // message again when it is taken.
    if (code == HC_ACTION && wParam == PM_REMOVE)
        Dispatch(Taken, *reinterpret_cast<const MSG*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
