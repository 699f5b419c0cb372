#include "KeldraQuestionWatch.h"

#include <cstring>

namespace {

thread_local KeldraQuestionWatch* t_watch = nullptr;

} // namespace

KeldraQuestionWatch::KeldraQuestionWatch()
    : m_hook(::SetWindowsHookExA(WH_CBT, &KeldraQuestionWatch::OnCbt, nullptr, ::GetCurrentThreadId())),
      m_outer(t_watch)
{
    t_watch = this;
}

KeldraQuestionWatch::~KeldraQuestionWatch()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    t_watch = m_outer;
    if (m_outer && m_asked)
        m_outer->m_asked = TRUE;
}

BOOL KeldraQuestionWatch::Asked() const
{
    return m_asked || !m_hook;
}

LRESULT CALLBACK KeldraQuestionWatch::OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_watch)
    {
        const HWND window = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs;
        char className[16] = "";
        if (!(create->style & WS_CHILD) && ::GetClassNameA(window, className, sizeof className) > 0 &&
            std::strcmp(className, "#32770") == 0)
            t_watch->m_asked = TRUE;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
