/*
 * Runs a thread's message loop and keeps it going when a handler throws. Run() alternates idle
 * work with PumpMessage(), which offers a message to PreTranslateMessage() before dispatching it.
 * The thread-local pointer set by the constructor lets AfxGetThread() find the object from code on
 * the same thread. An exception that leaves PumpMessage() goes to ReportLoopException(), and
 * DescribeException() turns it into text and deletes framework exceptions.
 */
#include "CWinThread.h"

#include <new>
#include <stdexcept>

#include "CException.h"
#include "CMemoryException.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "KfwCallbacks.h"
#include "KfwMessages.h"

namespace {

thread_local CWinThread* t_thread = nullptr;

const char kOutOfMemory[] = "Out of memory.";
const char kUnknownError[] = "An unexpected error occurred.";

} // namespace

CWinThread* AfxGetThread()
{
    return t_thread;
}

CWinThread::CWinThread()
{
    // The first object constructed on a thread stays the one AfxGetThread() answers; a second one
    // neither replaces it nor clears it when destroyed.
    if (!t_thread)
        t_thread = this;
}

CWinThread::~CWinThread()
{
    if (t_thread == this)
        t_thread = nullptr;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // After WM_QUIT this is the exit code given to PostQuitMessage().
    return static_cast<int>(m_msgCur.wParam);
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

int CWinThread::Run()
{
    for (;;)
    {
        LONG idleCount = 0;
        // With an empty queue OnIdle(0) answers TRUE and OnIdle(1) FALSE, so this loop ends and
        // PumpMessage() blocks in GetMessage. A message that arrives earlier cuts the idle work
        // short.
        while (!::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++))
        {
        }
        do
        {
            BOOL more = TRUE;
            try
            {
                more = PumpMessage();
            }
            catch (...)
            {
                // After a throw, more is still TRUE, so a failed handler does not end the loop.
                ReportLoopException(std::current_exception());
            }
            if (!more)
                return ExitInstance();
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur))
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    // KfwWndProc stores exceptions instead of throwing them through the system's dispatch code;
    // they are thrown again here.
    kfw::RethrowPendingException();
    return TRUE;
}

BOOL CWinThread::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd))
    {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hWnd))
        {
            if (wnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop || !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd)
        return FALSE;
    if (WalkPreTranslateTree(nullptr, pMsg))
        return TRUE;
    // A modeless window outside the main window still gets the main window's translations.
    CWnd* main = GetMainWnd();
    // A disabled main window, as behind a modal dialog, is not asked.
    if (main && main->m_hWnd && ::IsWindowEnabled(main->m_hWnd) && pMsg->hwnd != main->m_hWnd &&
        !::IsChild(main->m_hWnd, pMsg->hwnd))
        return main->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount == 0)
    {
        CWnd* main = GetMainWnd();
        if (main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd))
        {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // Pointers from CWnd::FromHandle() can die here, so they must not be kept across idle time.
    CWnd::DeleteTempMap();
    return FALSE;
}

void CWinThread::ReportLoopException(const std::exception_ptr& error)
{
    AfxMessageBox(DescribeException(error), MB_OK | MB_ICONERROR);
}

CString CWinThread::DescribeException(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        return CString(kOutOfMemory);
    }
    catch (CException* e)
    {
        char text[512] = "";
        BOOL known = e->GetErrorMessage(text, sizeof text);
        e->Delete();
        return CString(known && text[0] ? text : kUnknownError);
    }
    catch (const std::bad_alloc&)
    {
        return CString(kOutOfMemory);
    }
    catch (const std::exception& e)
    {
        return CString(e.what()[0] ? e.what() : kUnknownError);
    }
    catch (...)
    {
        return CString(kUnknownError);
    }
}
