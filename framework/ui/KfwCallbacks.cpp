#include "KfwCallbacks.h"

#include <windows.h>

#include "KfwThreadObjects.h"

namespace kfw {
namespace {

ThreadObject<std::exception_ptr> t_pending;
thread_local ModalScope* t_innermost = nullptr;

} // namespace

void StoreCallbackException() noexcept
{
    try
    {
        std::exception_ptr& pending = t_pending.Get();
        if (!pending)
            pending = std::current_exception();
    }
    catch (...)
    {
        // No memory to keep it: the loop still ends below, as it would for the exception.
    }
    if (t_innermost)
        t_innermost->End();
    // Wake a loop that waits for messages so it sees the exception at once.
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool HasPendingException() noexcept
{
    const std::exception_ptr* pending = t_pending.Find();
    return pending && *pending;
}

void RethrowPendingException()
{
    std::exception_ptr* kept = t_pending.Find();
    if (!kept || !*kept)
        return;
    std::exception_ptr pending = *kept;
    *kept = nullptr;
    std::rethrow_exception(pending);
}

ModalScope::ModalScope(EndFunction end, void* context) : m_end(end), m_context(context), m_outer(t_innermost)
{
    t_innermost = this;
}

ModalScope::~ModalScope()
{
    t_innermost = m_outer;
}

void ModalScope::End()
{
    if (m_end)
        m_end(m_context);
}

} // namespace kfw
