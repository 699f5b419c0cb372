/*
 * Lets the user drag out a rectangle over a frozen copy of the screen. Create copies the screen
 * into a memory bitmap before its window is shown; after that the marks are drawn straight onto
 * the screen, and Restore wipes them by copying the snapshot back. Messages arrive in OnMessage: a
 * mouse move erases the marks at the old m_ptMousePos and draws them at the new one, and releasing
 * the button reports the rectangle. Release, Esc and WM_CLOSE all end in Destroy, whose
 * DestroyWindow leads to OnDestroy, where the snapshot, the cursor and the key hook are given up.
 */
#include "CRgnWnd.h"

#include <stdio.h>

#include "CToolKeyboardHook.h"
#include "resource.h"

extern HINSTANCE g_hInst;

namespace {

const char kClassName[] = "RegionWnd";
// A COLORREF is 0x00BBGGRR, so this is full red and green: yellow.
const COLORREF kLabelColor = 0x00FFFF;
const LONG kLabelWidth = 105;
const LONG kLabelHeight = 25;

} // namespace

CRgnWnd::CRgnWnd()
    : m_fZoomFactor(2.0f), m_rcWnd(), m_RgnInfo(), m_pRgnInfo(&m_RgnInfo), m_pUserData(NULL), m_pCallbackObject(NULL),
      m_wcSrcWndCls(), m_aSrcClass(0), m_hSrc(NULL), m_hInfoDlg(NULL), m_bFirstClick(TRUE), m_ptMousePos(),
      m_ptStartPos(), m_ptEndPos(), m_hBitmap(NULL), m_hOldBitmap(NULL), m_nCXScreen(0), m_nCYScreen(0), m_hMemDC(NULL),
      m_bLeftButton(FALSE), m_rcLastRegion(), m_bCursorHidden(FALSE)
{
}

CRgnWnd::~CRgnWnd()
{
    Destroy();
}

// pRgnInfo must not be NULL. Its flags are copied, so the caller's structure need not outlive the
// call.
HWND CRgnWnd::Create(const _tagREGIONINFO* pRgnInfo, ITorvexUserCallback* pCallbackObject, BYTE* pUserData)
{
    SetRectEmpty(&m_rcWnd);
    m_RgnInfo = *pRgnInfo;
    m_pCallbackObject = pCallbackObject;
    m_pUserData = pUserData;
    ZeroMemory(&m_wcSrcWndCls, sizeof m_wcSrcWndCls);
    m_wcSrcWndCls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    m_wcSrcWndCls.lpfnWndProc = ToolWindowProc<CRgnWnd>;
    m_wcSrcWndCls.cbClsExtra = 4;
    m_wcSrcWndCls.cbWndExtra = sizeof(LONG_PTR);
    m_wcSrcWndCls.hInstance = g_hInst;
    m_wcSrcWndCls.lpszClassName = kClassName;
    m_aSrcClass = RegisterClassA(&m_wcSrcWndCls);
    // A class that is still registered is accepted and used again.
    if (m_aSrcClass == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return NULL;
    m_nCXScreen = GetSystemMetrics(SM_CXSCREEN);
    m_nCYScreen = GetSystemMetrics(SM_CYSCREEN);
    m_hSrc = CreateWindowExA(WS_EX_TOPMOST, kClassName, "RgnWnd", WS_POPUP | WS_MAXIMIZE, 0, 0, m_nCXScreen,
                             m_nCYScreen, NULL, NULL, g_hInst, this);
    if (m_hSrc == NULL)
        return NULL;
    // Neither the window nor the zoom dialog is visible yet, so the snapshot has neither in it.
    // Screen, window and bitmap all start at (0, 0), so one pair of coordinates fits all three.
    HDC hScreen = GetDC(NULL);
    m_hMemDC = CreateCompatibleDC(hScreen);
    m_hBitmap = CreateCompatibleBitmap(hScreen, m_nCXScreen, m_nCYScreen);
    m_hOldBitmap = static_cast<HBITMAP>(SelectObject(m_hMemDC, m_hBitmap));
    BitBlt(m_hMemDC, 0, 0, m_nCXScreen, m_nCYScreen, hScreen, 0, 0, SRCCOPY);
    ReleaseDC(NULL, hScreen);

    m_hInfoDlg = CreateDialogParamA(g_hInst, MAKEINTRESOURCEA(IDD_ZOOM), m_hSrc, ZoomDlgProc, 0);
    if (m_hInfoDlg != NULL)
    {
        if (m_RgnInfo.bShowPanWindow)
        {
            SetWindowPos(m_hInfoDlg, NULL, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ShowWindow(m_hInfoDlg, SW_SHOW);
        }
        else
        {
            ShowWindow(m_hInfoDlg, SW_HIDE);
        }
    }
    return m_hSrc;
}

// UnregisterClassA comes last because it fails while a window of the class exists. A second call
// finds both handles NULL and destroys no window.
void CRgnWnd::Destroy()
{
    if (m_hInfoDlg != NULL && IsWindow(m_hInfoDlg))
        DestroyWindow(m_hInfoDlg);
    m_hInfoDlg = NULL;
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        DestroyWindow(m_hSrc);
    m_hSrc = NULL;
    UnregisterClassA(kClassName, g_hInst);
    m_aSrcClass = 0;
}

// SendMessageA returns only when the tool's thread has handled WM_CLOSE, so that thread must be
// processing messages or the caller waits.
void CRgnWnd::Cancel()
{
    if (m_hSrc != NULL && IsWindow(m_hSrc))
        SendMessageA(m_hSrc, WM_CLOSE, 0, 0);
}

INT_PTR CALLBACK CRgnWnd::ZoomDlgProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG ? TRUE : FALSE;
}

LRESULT CRgnWnd::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
        // CreateWindowExA has not returned yet, so the handle is stored here for OnCreate, which
        // passes it to the key hook.
        m_hSrc = hWnd;
        OnCreate();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
    {
        // The screen shows through: only validate.
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove();
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return 0;
    case WM_TOOL_KEY:
        OnToolKey(wParam, lParam);
        return 0;
    case WM_CLOSE:
        Destroy();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void CRgnWnd::OnCreate()
{
    m_fZoomFactor = 2.0f;
    m_bFirstClick = TRUE;
    m_bLeftButton = FALSE;
    m_ptMousePos = m_ptStartPos = m_ptEndPos = POINT();
    SetRectEmpty(&m_rcLastRegion);
    CToolKeyboardHook::Install(CToolKeyboardHook::RegionTool, m_hSrc, FALSE);
}

void CRgnWnd::OnDestroy()
{
    if (m_hMemDC != NULL)
    {
        // A bitmap cannot be deleted while it is selected into a context, so the first one goes
        // back in.
        SelectObject(m_hMemDC, m_hOldBitmap);
        DeleteDC(m_hMemDC);
        m_hMemDC = NULL;
    }
    if (m_hBitmap != NULL)
    {
        DeleteObject(m_hBitmap);
        m_hBitmap = NULL;
    }
    // The cursor shows while its display count is 0 or more: from -2 the loop makes two calls,
    // giving -1 and then 0.
    while (ShowCursor(TRUE) < 0)
    {
    }
    m_bCursorHidden = FALSE;
    CToolKeyboardHook::Remove(CToolKeyboardHook::RegionTool);
    m_hSrc = NULL;
    // The dialog is owned by this window and is destroyed with it.
    m_hInfoDlg = NULL;
    PostQuitMessage(0);
}

// The context of the whole screen, not of the tool's window. The caller must hand it back with
// ReleaseDC(NULL, hdc).
HDC CRgnWnd::ScreenDC() const
{
    return GetDC(NULL);
}

void CRgnWnd::Restore(const RECT& rc)
{
    if (m_hMemDC == NULL)
        return;
    HDC hdc = ScreenDC();
    BitBlt(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_hMemDC, rc.left, rc.top, SRCCOPY);
    ReleaseDC(NULL, hdc);
}

// Inverts one column and one row of pixels through pt. A second call with the same point turns
// them back, which is how OnMouseMove erases them.
void CRgnWnd::DrawCrossLines(POINT pt)
{
    if (!m_RgnInfo.bShowCrossLines)
        return;
    HDC hdc = ScreenDC();
    PatBlt(hdc, pt.x, 0, 1, m_nCYScreen, DSTINVERT);
    PatBlt(hdc, 0, pt.y, m_nCXScreen, 1, DSTINVERT);
    ReleaseDC(NULL, hdc);
}

// Orders the corners whichever way the drag went: from (300, 200) to (100, 250) it gives left 100,
// top 200, right 300, bottom 250.
RECT CRgnWnd::OrderedRect() const
{
    RECT rc = {m_ptStartPos.x < m_ptEndPos.x ? m_ptStartPos.x : m_ptEndPos.x,
               m_ptStartPos.y < m_ptEndPos.y ? m_ptStartPos.y : m_ptEndPos.y,
               m_ptStartPos.x < m_ptEndPos.x ? m_ptEndPos.x : m_ptStartPos.x,
               m_ptStartPos.y < m_ptEndPos.y ? m_ptEndPos.y : m_ptStartPos.y};
    return rc;
}

// Right of and below the cursor by default. On a screen 1920 wide, pt.x = 1850 would reach 1960,
// so the box goes to the left, 1740 to 1845. In a drag with pt.x under 111 the size label takes
// the right side and this one moves past it: at pt.x = 40 the size label spans 45 to 150 and this
// box 155 to 265.
RECT CRgnWnd::PosLabelBox(POINT pt) const
{
    RECT box = {pt.x + 5, pt.y + 5, pt.x + 110, pt.y + 30};
    if (pt.x + 110 > m_nCXScreen)
    {
        box.left = pt.x - 110;
        box.right = pt.x - 5;
    }
    else if (m_bLeftButton && m_RgnInfo.bShowWHInfo && pt.x < 111)
    {
        box.left = pt.x + 115;
        box.right = pt.x + 225;
    }
    // Near the bottom the box goes above the cursor: with 1080 lines, pt.y = 1070 gives 1075 to
    // 1100, shifted to 1040 to 1065.
    if (pt.y + 30 > m_nCYScreen)
        OffsetRect(&box, 0, -35);
    return box;
}

RECT CRgnWnd::SizeLabelBox(POINT pt) const
{
    RECT box = {pt.x + 5, pt.y + 5, pt.x + 110, pt.y + 30};
    // The box reaches 110 pixels to the left, so it goes there only when the cursor is at 111 or
    // more.
    if (pt.x >= 111)
    {
        box.left = pt.x - 110;
        box.right = pt.x - 5;
    }
    else if (pt.x + 110 > m_nCXScreen && m_RgnInfo.bShowXYPosInfo)
    {
        box.left = pt.x - 225;
        box.right = pt.x - 115;
    }
    if (pt.y + 30 > m_nCYScreen)
        OffsetRect(&box, 0, -35);
    return box;
}

// Only the left and top of box are used; the size drawn is fixed at 105 by 25.
void CRgnWnd::DrawLabel(const RECT& box, const char* pszText)
{
    HDC hdc = ScreenDC();
    HBRUSH hBrush = CreateSolidBrush(kLabelColor);
    HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
    HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    Rectangle(hdc, box.left, box.top, box.left + kLabelWidth, box.top + kLabelHeight);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    RECT text = {box.left, box.top, box.left + kLabelWidth, box.top + kLabelHeight};
    DrawTextA(hdc, pszText, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(hdc, hOldFont);
    SelectObject(hdc, hOldBrush);
    DeleteObject(hBrush);
    ReleaseDC(NULL, hdc);
}

void CRgnWnd::DrawPosLabel()
{
    if (!m_RgnInfo.bShowXYPosInfo)
        return;
    char text[64];
    snprintf(text, sizeof text, "X=%04ld Y=%04ld", static_cast<long>(m_ptMousePos.x),
             static_cast<long>(m_ptMousePos.y));
    DrawLabel(PosLabelBox(m_ptMousePos), text);
}

void CRgnWnd::DrawSizeLabel()
{
    if (!m_RgnInfo.bShowWHInfo || !m_bLeftButton)
        return;
    const RECT rc = OrderedRect();
    char text[64];
    snprintf(text, sizeof text, "W=%04ld H=%04ld", static_cast<long>(rc.right - rc.left),
             static_cast<long>(rc.bottom - rc.top));
    DrawLabel(SizeLabelBox(m_ptMousePos), text);
}

// Works the boxes out again from m_ptMousePos, so OnMouseMove calls it before reading the new
// position. Growing by 2 and shifting by -2 moves left and top by 4 and keeps right and bottom: a
// label 5 to 110 pixels from the cursor is wiped from 1 to 110, clear of the cross line at 0.
void CRgnWnd::RemoveLabels()
{
    RECT box = PosLabelBox(m_ptMousePos);
    InflateRect(&box, 2, 2);
    OffsetRect(&box, -2, -2);
    Restore(box);
    if (m_bLeftButton)
    {
        box = SizeLabelBox(m_ptMousePos);
        InflateRect(&box, 2, 2);
        OffsetRect(&box, -2, -2);
        Restore(box);
    }
}

// The old rectangle is wiped from the snapshot, with a margin of 2 pixels, before anything new is
// drawn, as Restore would also wipe new marks inside it.
void CRgnWnd::DrawRegionRect()
{
    RECT old = m_rcLastRegion;
    InflateRect(&old, 2, 2);
    Restore(old);
    m_ptEndPos = m_ptMousePos;
    const RECT rc = OrderedRect();
    HDC hdc = ScreenDC();
    HPEN hPen = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    // With a black pen this mode inverts the pixels, so the frame stands out on both light and
    // dark ground.
    const int oldRop = SetROP2(hdc, R2_NOTXORPEN);
    Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    SetROP2(hdc, oldRop);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hPen);
    ReleaseDC(NULL, hdc);
    m_rcLastRegion = rc;
    DrawPosLabel();
    DrawSizeLabel();
}

// fmt must take exactly one long.
void CRgnWnd::SetZoomLabel(int id, const char* fmt, LONG value)
{
    char text[32];
    snprintf(text, sizeof text, fmt, static_cast<long>(value));
    SetDlgItemTextA(m_hInfoDlg, id, text);
}

// The zoom window keeps out of the cursor's way: when the cursor comes within 10 pixels of it,
// it jumps to the other side of the screen, at the same distance from that edge.
void CRgnWnd::MoveZoomIfNeeded()
{
    RECT rc;
    GetWindowRect(m_hInfoDlg, &rc);
    RECT zone = rc;
    InflateRect(&zone, 10, 10);
    if (!PtInRect(&zone, m_ptMousePos))
        return;
    // On a screen 1920 wide, a dialog 200 wide at 10 goes to 1710; from any other place it goes
    // back to 10.
    const LONG x = rc.left == 10 ? m_nCXScreen - 10 - (rc.right - rc.left) : 10;
    SetWindowPos(m_hInfoDlg, NULL, x, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The tool's window paints nothing itself, so the place the dialog left is filled from the
    // snapshot.
    Restore(rc);
}

void CRgnWnd::UpdateZoom()
{
    if (m_hInfoDlg == NULL || !m_RgnInfo.bShowPanWindow || m_hMemDC == NULL)
        return;
    MoveZoomIfNeeded();
    HWND hPicture = GetDlgItem(m_hInfoDlg, IDC_ZOOM_PICTURE);
    if (hPicture != NULL)
    {
        RECT rc;
        GetClientRect(hPicture, &rc);
        // At zoom 2 a picture 200 wide shows 100 screen pixels, starting at the cursor. They come
        // from the snapshot, so labels and lines are not magnified.
        const LONG srcW = static_cast<LONG>(rc.right / m_fZoomFactor);
        const LONG srcH = static_cast<LONG>(rc.bottom / m_fZoomFactor);
        LONG x = m_ptMousePos.x, y = m_ptMousePos.y;
        // Keeps the source on the screen: x = 1900 with srcW = 100 on 1920 pixels becomes 1820.
        if (x + srcW > m_nCXScreen)
            x = m_nCXScreen - srcW;
        if (y + srcH > m_nCYScreen)
            y = m_nCYScreen - srcH;
        HDC hdc = GetDC(hPicture);
        StretchBlt(hdc, 0, 0, rc.right, rc.bottom, m_hMemDC, x, y, srcW, srcH, SRCCOPY);
        ReleaseDC(hPicture, hdc);
    }
    SetZoomLabel(IDC_ZOOM_X, "X=%04ld", m_ptMousePos.x);
    SetZoomLabel(IDC_ZOOM_Y, "Y=%04ld", m_ptMousePos.y);
    if (m_bLeftButton)
    {
        const RECT rc = OrderedRect();
        SetZoomLabel(IDC_ZOOM_W, "W=%04ld", rc.right - rc.left);
        SetZoomLabel(IDC_ZOOM_H, "H=%04ld", rc.bottom - rc.top);
    }
}

void CRgnWnd::OnMouseMove()
{
    // No cross lines are on the screen yet, so the erasing below would draw some at the old
    // position instead.
    if (m_bFirstClick)
    {
        m_bFirstClick = FALSE;
        GetCursorPos(&m_ptMousePos);
        if (m_RgnInfo.bShowCrossLines && !m_bCursorHidden)
        {
            ShowCursor(FALSE);
            m_bCursorHidden = TRUE;
        }
        RECT box = PosLabelBox(m_ptMousePos);
        Restore(box);
        DrawCrossLines(m_ptMousePos);
        return;
    }
    RemoveLabels();
    DrawCrossLines(m_ptMousePos);
    GetCursorPos(&m_ptMousePos);
    UpdateZoom();
    if (!m_bLeftButton)
    {
        DrawCrossLines(m_ptMousePos);
        DrawPosLabel();
    }
    else
    {
        // The cross lines follow the rectangle here, because its Restore would cut gaps into them.
        DrawRegionRect();
        DrawCrossLines(m_ptMousePos);
    }
}

void CRgnWnd::OnLButtonDown()
{
    GetCursorPos(&m_ptMousePos);
    m_bLeftButton = TRUE;
    // Both corners start equal, so a click without a move reports a rectangle of zero width and
    // height.
    m_ptStartPos = m_ptEndPos = m_ptMousePos;
}

void CRgnWnd::OnLButtonUp()
{
    if (m_RgnInfo.bShowCrossLines && m_bCursorHidden)
    {
        ShowCursor(TRUE);
        m_bCursorHidden = FALSE;
    }
    // A release whose press did not reach the tool closes it without a report.
    if (m_bLeftButton)
    {
        GetCursorPos(&m_ptMousePos);
        DrawRegionRect();
        m_rcWnd = OrderedRect();
        m_bLeftButton = FALSE;
        if (m_pCallbackObject != NULL)
            m_pCallbackObject->RegionDataProc(m_rcWnd.left, m_rcWnd.top, m_rcWnd.right, m_rcWnd.bottom, m_pUserData);
    }
    Destroy();
}

void CRgnWnd::OnToolKey(WPARAM vk, LPARAM info)
{
    const BOOL pressed = (info & 0x80000000) == 0;
    if (!pressed)
        return;
    if (vk == VK_ESCAPE)
    {
        Destroy();
        return;
    }
    // The factor moves in steps of 1 between 1 and 10, so UpdateZoom never divides by zero.
    if (vk == VK_ADD && m_fZoomFactor < 10.0f)
        m_fZoomFactor += 1.0f;
    else if (vk == VK_SUBTRACT && m_fZoomFactor > 1.0f)
        m_fZoomFactor -= 1.0f;
    else
        return;
    UpdateZoom();
}
