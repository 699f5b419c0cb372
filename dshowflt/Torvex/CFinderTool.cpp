/*
 * Lets the user pick a window on the screen with the mouse. A small topmost popup captures the
 * mouse, outlines the window under the cursor and reports each change to a callback. A click
 * reports a selection and Esc a cancellation; both then post WM_CLOSE, and OnDestroy gives back
 * what was taken along the way. The last report stays readable through GetWindow after the popup
 * is gone. The creating thread has to run a message loop, which OnDestroy ends.
 */
#include "CFinderTool.h"

#include "CToolKeyboardHook.h"
#include "WindowOutline.h"
#include "resource.h"

extern HINSTANCE g_hInst;

namespace {
const char kClassName[] = "FinderToolWindow";
}

CFinderTool::CFinderTool()
    : m_wcSrcWndCls(), m_aSrcClass(0), m_hSrc(NULL), m_WndStatus(WINDOW_SELECT_STATUS_CANCELED), m_hWindowWnd(NULL),
      m_pUserData(NULL), m_pCallbackObject(NULL), m_hBrush(NULL), m_hPen(NULL), m_hOldPen(NULL), m_hDC(NULL),
      m_nROP2(0), m_bVisibleArea(TRUE), m_hPrevWnd(NULL), m_nCXScreen(0), m_nCYScreen(0), m_dwCurrentThread(0),
      m_dwAttachedThread(0), m_bFirstMove(TRUE)
{
}

CFinderTool::~CFinderTool()
{
    Destroy();
}

HWND CFinderTool::Create(ITorvexUserCallback* pCallbackObject, BYTE* pUserData, BOOL bVisibleArea)
{
    // While the popup exists, a further call returns it and ignores the new callback, user data
    // and outline mode.
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        return m_hSrc;
    m_pCallbackObject = pCallbackObject;
    m_pUserData = pUserData;
    m_bVisibleArea = bVisibleArea;
    // Until the first report, GetWindow answers with this status and no window, not with the
    // result of an earlier run.
    m_WndStatus = WINDOW_SELECT_STATUS_CANCELED;
    m_hWindowWnd = NULL;
    m_hPrevWnd = NULL;
    m_bFirstMove = TRUE;
    ZeroMemory(&m_wcSrcWndCls, sizeof m_wcSrcWndCls);
    m_wcSrcWndCls.lpfnWndProc = ToolWindowProc<CFinderTool>;
    m_wcSrcWndCls.cbWndExtra = sizeof(LONG_PTR);
    m_wcSrcWndCls.hInstance = g_hInst;
    m_wcSrcWndCls.hCursor = LoadCursorA(g_hInst, MAKEINTRESOURCEA(IDC_FINDER_CURSOR));
    m_wcSrcWndCls.lpszClassName = kClassName;
    m_aSrcClass = RegisterClassA(&m_wcSrcWndCls);
    // A class that is already registered will do, so only other failures give up here.
    if (m_aSrcClass == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return NULL;
    m_nCXScreen = GetSystemMetrics(SM_CXSCREEN);
    m_nCYScreen = GetSystemMetrics(SM_CYSCREEN);
    m_hSrc = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TRANSPARENT, kClassName, "FinderTool", WS_POPUP, 0, 0, 10, 10, NULL,
                             NULL, g_hInst, this);
    if (m_hSrc == NULL)
        return NULL;
    // The popup is brought to the foreground before it takes the mouse, as only the foreground
    // window can capture it. Without capture a 10 by 10 window would hear of few moves or clicks.
    SetForegroundWindow(m_hSrc);
    SetCapture(m_hSrc);
    SetFocus(m_hSrc);
    SetActiveWindow(m_hSrc);
    return m_hSrc;
}

void CFinderTool::Close()
{
    // The message is sent, not posted, so the popup has been destroyed when Close returns.
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        SendMessageA(m_hSrc, WM_CLOSE, 0, 0);
}

void CFinderTool::Destroy()
{
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        DestroyWindow(m_hSrc);
    m_hSrc = NULL;
    UnregisterClassA(kClassName, g_hInst);
}

HWND CFinderTool::GetWindow(WindowSelectStatusConstants* pStatus) const
{
    if (pStatus != NULL)
        *pStatus = m_WndStatus;
    return m_hWindowWnd;
}

LRESULT CFinderTool::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
        // CreateWindowExA has not returned yet, so the handle is taken here for OnCreate to pass
        // to the keyboard hook.
        m_hSrc = hWnd;
        OnCreate();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove();
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        return 0;
    case WM_TOOL_KEY:
        OnToolKey(wParam, lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void CFinderTool::OnCreate()
{
    m_hDC = GetDC(NULL);
    m_hPen = CreateOutlinePen();
    m_dwCurrentThread = GetCurrentThreadId();
    CToolKeyboardHook::Install(CToolKeyboardHook::FinderTool, m_hSrc, FALSE);
}

// Joins this thread's input queue to that of the thread owning hWnd, one at a time: going from
// thread A to thread B detaches A before B is attached. NULL only detaches. The tool's own thread
// is remembered but not attached, since a thread cannot be attached to itself.
void CFinderTool::AttachInputTo(HWND hWnd)
{
    const DWORD thread = hWnd != NULL ? GetWindowThreadProcessId(hWnd, NULL) : 0;
    if (thread == m_dwAttachedThread)
        return;
    if (m_dwAttachedThread != 0 && m_dwAttachedThread != m_dwCurrentThread)
        AttachThreadInput(m_dwAttachedThread, m_dwCurrentThread, FALSE);
    m_dwAttachedThread = thread;
    if (thread != 0 && thread != m_dwCurrentThread)
        AttachThreadInput(thread, m_dwCurrentThread, TRUE);
}

void CFinderTool::Report(HWND hWnd, WindowSelectStatusConstants status)
{
    // Both fields are set before the callback runs, so a GetWindow call from inside it gives the
    // same window and status.
    m_hWindowWnd = hWnd;
    m_WndStatus = status;
    if (m_pCallbackObject != NULL)
        m_pCallbackObject->WindowDataProc(HandleToLong(hWnd), status, m_pUserData);
}

void CFinderTool::OnMouseMove()
{
    SetCursor(LoadCursorA(g_hInst, MAKEINTRESOURCEA(IDC_FINDER_CURSOR)));
    const HWND hWnd = WindowUnderCursor();
    AttachInputTo(hWnd);
    if (m_bFirstMove)
    {
        m_bFirstMove = FALSE;
        m_hPrevWnd = NULL;
    }
    // The callback hears of a window once on entering it, not on every move within it.
    if (hWnd == m_hPrevWnd)
        return;
    RemoveWindowOutline(m_hDC, m_hPen, m_hPrevWnd, m_bVisibleArea);
    DrawWindowOutline(m_hDC, m_hPen, hWnd, m_bVisibleArea);
    m_hPrevWnd = hWnd;
    Report(hWnd, WINDOW_SELECT_STATUS_UPDATE);
}

void CFinderTool::OnLButtonDown()
{
    const HWND hWnd = WindowUnderCursor();
    // The outline is taken off before the selection is reported, so it is gone by the time the
    // callback runs.
    RemoveWindowOutline(m_hDC, m_hPen, m_hPrevWnd, m_bVisibleArea);
    m_hPrevWnd = NULL;
    Report(hWnd, WINDOW_SELECT_STATUS_SELECTED);
    SetCursor(LoadCursor(NULL, IDC_ARROW));
    // Posting lets this handler finish before WM_CLOSE destroys the window and OnDestroy clears
    // m_hSrc.
    PostMessageA(m_hSrc, WM_CLOSE, 0, 0);
}

void CFinderTool::OnToolKey(WPARAM vk, LPARAM info)
{
    if (vk != VK_ESCAPE || (info & 0x80000000) != 0)
        return;
    // A cancellation still carries the window under the cursor, so a receiver has to go by the
    // status, not by the handle.
    Report(WindowUnderCursor(), WINDOW_SELECT_STATUS_CANCELED);
    PostMessageA(m_hSrc, WM_CLOSE, 0, 0);
}

void CFinderTool::OnDestroy()
{
    CToolKeyboardHook::Remove(CToolKeyboardHook::FinderTool);
    // The outline is removed while the DC and pen still exist; they are freed further down.
    RemoveWindowOutline(m_hDC, m_hPen, m_hPrevWnd, m_bVisibleArea);
    m_hPrevWnd = NULL;
    // Without this the input queues would stay joined to the last window's thread after the tool
    // has gone.
    AttachInputTo(NULL);
    if (GetCapture() == m_hSrc)
        ReleaseCapture();
    if (m_hDC != NULL)
    {
        ReleaseDC(NULL, m_hDC);
        m_hDC = NULL;
    }
    if (m_hPen != NULL)
    {
        DeleteObject(m_hPen);
        m_hPen = NULL;
    }
    m_hSrc = NULL;
    // WM_QUIT ends the message loop of the popup's thread, whether the popup went by a click, Esc,
    // Close or Destroy.
    PostQuitMessage(0);
}
