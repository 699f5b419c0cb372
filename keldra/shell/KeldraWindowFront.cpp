#include "KeldraWindowFront.h"

#include "CWnd.h"

void KeldraBringToFront(CWnd& window)
{
    if (!window.m_hWnd)
        return;
    if (!window.IsWindowVisible())
        window.ShowWindow(SW_SHOW);
    if (window.IsIconic())
        window.ShowWindow(SW_RESTORE);
    ::SetForegroundWindow(window.m_hWnd);
}
