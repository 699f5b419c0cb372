/*
 * Counts WM_PAINT from a sent-message callback; the watch, declared last, starts once the filter
 * and counter exist.
 */
#include "WindowPaints.h"

#include <utility>

WindowPaints::WindowPaints(std::function<bool(HWND)> which)
    : m_which(std::move(which)), m_watch(MessageWatch::Sent, [this](const MSG& message) {
          if (message.message == WM_PAINT && m_which(message.hwnd))
              ++m_count;
      })
{
}
