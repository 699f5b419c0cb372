#include "CWaitCursor.h"

namespace {

HCURSOR WaitCursor()
{
    return ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
}

} // namespace

CWaitCursor::CWaitCursor() : m_previous(::SetCursor(WaitCursor()))
{
}

CWaitCursor::~CWaitCursor()
{
    ::SetCursor(m_previous);
}

void CWaitCursor::Restore()
{
    ::SetCursor(WaitCursor());
}
