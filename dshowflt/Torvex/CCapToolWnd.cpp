/*
 * Lets the user drag a finder icon from a small child window onto another window. The button press
 * takes the keyboard hook, a screen DC, a pen and the mouse capture; moves shift the outline and
 * tell the parent. Button release, Esc and destruction of the window all go through EndDrag, which
 * gives everything back, and m_bLeftButton says whether there is a drag to end.
 */
#include "CCapToolWnd.h"

#include "CToolKeyboardHook.h"
#include "WindowOutline.h"
#include "resource.h"

extern HINSTANCE g_hInst;

namespace {

const char kClassName[] = "CapToolWnd";
const int kControlId = 2;

// Draws a bitmap resource centred in the client area.
void DrawCentred(HDC hdc, const RECT& client, int id)
{
    HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageA(g_hInst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
    if (hBitmap == NULL)
        return;
    BITMAP bm;
    GetObject(hBitmap, sizeof bm, &bm);
    HDC hMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    // A bitmap larger than the client area gets a negative origin and is cropped evenly: 40 pixels
    // in a width of 32 start at -4.
    BitBlt(hdc, (client.right - bm.bmWidth) / 2, (client.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, hMem, 0, 0,
           SRCCOPY);
    // The bitmap has to leave the memory DC before it is deleted, since GDI does not delete a
    // selected one.
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    DeleteObject(hBitmap);
}

} // namespace

CCapToolWnd::CCapToolWnd()
    : m_wcSrcWndCls(), m_aSrcClass(0), m_hParent(NULL), m_hSrc(NULL), m_hBrush(NULL), m_hPen(NULL), m_hDC(NULL),
      m_bCapVisible(TRUE), m_bLeftButton(FALSE), m_hPrevWnd(NULL)
{
}

CCapToolWnd::~CCapToolWnd()
{
    Destroy();
}

HWND CCapToolWnd::Create(HWND hParent, POINT pos, SIZE size)
{
    // A living control is returned as it is, so a new parent, position or size has no effect until
    // Destroy is called.
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        return m_hSrc;
    Destroy();
    m_hParent = hParent;
    ZeroMemory(&m_wcSrcWndCls, sizeof m_wcSrcWndCls);
    m_wcSrcWndCls.style = CS_HREDRAW | CS_VREDRAW;
    m_wcSrcWndCls.lpfnWndProc = ToolWindowProc<CCapToolWnd>;
    m_wcSrcWndCls.cbClsExtra = 4;
    m_wcSrcWndCls.cbWndExtra = sizeof(LONG_PTR);
    m_wcSrcWndCls.hInstance = g_hInst;
    m_wcSrcWndCls.hCursor = LoadCursorA(g_hInst, MAKEINTRESOURCEA(IDC_FINDER_CONTROL_CURSOR));
    m_wcSrcWndCls.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    m_wcSrcWndCls.lpszClassName = kClassName;
    m_aSrcClass = RegisterClassA(&m_wcSrcWndCls);
    m_bCapVisible = TRUE;
    m_hSrc =
        CreateWindowExA(WS_EX_STATICEDGE, kClassName, "CapTool", WS_CHILD | WS_BORDER, pos.x, pos.y, size.cx, size.cy,
                        hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), g_hInst, this);
    return m_hSrc;
}

void CCapToolWnd::Destroy()
{
    // Destroying the window in mid-drag runs EndDrag from WM_DESTROY, which still uses m_hSrc, so
    // the handle is cleared only afterwards.
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        DestroyWindow(m_hSrc);
    m_hSrc = NULL;
    m_hPrevWnd = NULL;
    // This follows DestroyWindow because a class cannot be unregistered while a window of it
    // exists.
    UnregisterClassA(kClassName, g_hInst);
    m_aSrcClass = 0;
}

LRESULT CCapToolWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove();
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return 0;
    case WM_TOOL_KEY:
        OnToolKey(wParam, lParam);
        return 0;
    case WM_DESTROY:
        if (m_bLeftButton)
            EndDrag();
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void CCapToolWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hSrc, &ps);
    RECT client;
    GetClientRect(m_hSrc, &client);
    DrawCentred(hdc, client, IDB_FINDER_BACK);
    // The icon is left out while it is being dragged. OnLButtonDown and EndDrag both invalidate
    // the window so that this choice is drawn anew.
    if (!m_bLeftButton)
        DrawCentred(hdc, client, IDB_FINDER_ICON);
    EndPaint(m_hSrc, &ps);
}

void CCapToolWnd::OnLButtonDown()
{
    CToolKeyboardHook::Install(CToolKeyboardHook::CapTool, m_hSrc, TRUE);
    // The DC of the whole screen allows the outline to be drawn over windows of other programs.
    m_hDC = GetDC(NULL);
    m_hPen = CreateOutlinePen();
    m_bLeftButton = TRUE;
    m_hPrevWnd = NULL;
    SetCursor(LoadCursorA(g_hInst, MAKEINTRESOURCEA(IDC_FINDER_CURSOR)));
    // Capture keeps the moves and the button release coming here once the cursor has left the
    // control.
    SetCapture(m_hSrc);
    InvalidateRect(m_hSrc, NULL, TRUE);
}

void CCapToolWnd::OnMouseMove()
{
    if (!m_bLeftButton)
        return;
    SetCursor(LoadCursorA(g_hInst, MAKEINTRESOURCEA(IDC_FINDER_CURSOR)));
    const HWND hWnd = WindowUnderCursor();
    // Moves inside the same window stop here, so the outline does not flicker and the parent hears
    // only of changes.
    if (hWnd == m_hPrevWnd)
        return;
    // The old outline goes before the new one is drawn. m_hPrevWnd must then name the outlined
    // window, because the next removal depends on it.
    RemoveWindowOutline(m_hDC, m_hPen, m_hPrevWnd, m_bCapVisible);
    DrawWindowOutline(m_hDC, m_hPen, hWnd, m_bCapVisible);
    m_hPrevWnd = hWnd;
    SendMessageA(m_hParent, WM_FINDER_TRACK, reinterpret_cast<WPARAM>(hWnd), 0);
}

// Ends a drag: hook removed, mouse released, outline removed, drawing objects freed.
void CCapToolWnd::EndDrag()
{
    CToolKeyboardHook::Remove(CToolKeyboardHook::CapTool);
    if (GetCapture() == m_hSrc)
        ReleaseCapture();
    m_bLeftButton = FALSE;
    // Removing the outline needs the DC and the pen, so both are freed only after this.
    RemoveWindowOutline(m_hDC, m_hPen, m_hPrevWnd, m_bCapVisible);
    m_hPrevWnd = NULL;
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
    InvalidateRect(m_hSrc, NULL, TRUE);
}

void CCapToolWnd::OnLButtonUp()
{
    if (!m_bLeftButton)
        return;
    EndDrag();
    // The window is looked up afresh, since EndDrag has cleared m_hPrevWnd and taken the outline
    // off the screen.
    SendMessageA(m_hParent, WM_FINDER_DROP, reinterpret_cast<WPARAM>(WindowUnderCursor()), 0);
    SetCursor(LoadCursor(NULL, IDC_ARROW));
}

void CCapToolWnd::OnToolKey(WPARAM vk, LPARAM info)
{
    // Bit 31 of the keystroke flags marks a key release, so Esc cancels on the press and its
    // release is ignored.
    if (!m_bLeftButton || vk != VK_ESCAPE || (info & 0x80000000) != 0)
        return;
    EndDrag();
    // The page shows again what it showed before the drag.
    SendMessageA(m_hParent, WM_FINDER_TRACK, 0, FINDER_TRACK_CANCELED);
}
