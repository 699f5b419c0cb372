#include "CWnd.h"

#include "CWinThread.h"
#include "KfwCallbacks.h"
#include "KfwMessages.h"

int CWnd::RunModalLoop()
{
    kfw::ModalScope scope(nullptr, nullptr); // the loop tests for a kept exception itself
    bool showOnIdle = !(GetStyle() & WS_VISIBLE);
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    while (ContinueModal() && !kfw::HasPendingException())
    {
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (showOnIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = false;
            }
            if (!SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
            if (!ContinueModal())
                return m_nModalResult;
        }
        do
        {
            if (!::GetMessageA(&msg, nullptr, 0, 0))
            {
                // Leave the quit request to the outer loop.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                EndModalLoop(-1);
                return m_nModalResult;
            }
            CWinThread* thread = AfxGetThread();
            BOOL translated =
                thread ? thread->PreTranslateMessage(&msg) : CWinThread::WalkPreTranslateTree(nullptr, &msg);
            if (!translated)
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (!ContinueModal() || kfw::HasPendingException())
                return m_nModalResult;
            if (msg.message != WM_TIMER && msg.message != WM_PAINT && msg.message != WM_MOUSEMOVE &&
                msg.message != WM_NCMOUSEMOVE && msg.message != WM_NULL)
            {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return m_bContinueModal;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_bContinueModal)
    {
        m_bContinueModal = false;
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}
