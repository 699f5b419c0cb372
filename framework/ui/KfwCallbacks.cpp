#include "KfwCallbacks.h"

#include <windows.h>

namespace kfw {
namespace {

thread_local std::exception_ptr t_pending;
thread_local ModalScope* t_innermost = nullptr;

} // namespace

void StoreCallbackException() noexcept
{
    if (!t_pending)
        t_pending = std::current_exception();
    if (t_innermost)
        t_innermost->End();
    // Wake a loop that waits for messages so it sees the exception at once.
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool HasPendingException() noexcept
{
    return static_cast<bool>(t_pending);
}

void RethrowPendingException()
{
    if (!t_pending)
        return;
    std::exception_ptr pending = t_pending;
    t_pending = nullptr;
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
