/*
 * Covers the screen with a topmost window that records mouse strokes and redraws them on a timer
 * over whatever changes beneath. Open allocates the pad and attaches the observer before creating
 * the window, as the opened message is sent from within WM_CREATE. A key press, the right button
 * or loss of focus posts WM_CLOSE; the destroyed window then deletes its object, and the
 * destructor sends the closed message and gives the owner back its input. File-level variables
 * remember the current pad and the key that closed the last one.
 */
#include "CKeldraDrawingPadWnd.h"

#include <commctrl.h>

#include "CVxMessage.h"
#include "CWinApp.h"

unsigned int DrawingPadOpenedMessageId = CVxMessage::AllocateTypeID();
unsigned int DrawingPadClosedMessageId = CVxMessage::AllocateTypeID();

namespace {

const char kClassName[] = "KeldraDrawingPadWnd";
const UINT_PTR kRepaintTimer = 1;
const UINT kRepaintPeriodMs = 100;

CKeldraDrawingPadWnd* s_instance = nullptr;

// The key whose press closed the last pad, and that key's state on this thread then: down, and
// the low bit that each new press of the key flips.
UINT s_closingKey = 0;
SHORT s_closingKeyState = 0;

class PenHolder
{
public:
    PenHolder(int width, COLORREF color) : m_pen(::CreatePen(PS_SOLID, width, color)) {}
    ~PenHolder()
    {
        // Windows will not delete a pen still selected into a device context, so the context must
        // be restored before this runs; Paint is arranged for that.
        if (m_pen)
            ::DeleteObject(m_pen);
    }
    PenHolder(const PenHolder&) = delete;
    PenHolder& operator=(const PenHolder&) = delete;
    HPEN Get() const { return m_pen; }

private:
    HPEN m_pen;
};

// A cursor loaded from the program's resources, ours to destroy once the pad has its copy.
class LoadedCursor
{
public:
    explicit LoadedCursor(UINT id)
        : m_cursor(id == 0 ? nullptr
                           : static_cast<HCURSOR>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id),
                                                               IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)))
    {
    }
    ~LoadedCursor()
    {
        if (m_cursor)
            ::DestroyCursor(m_cursor);
    }
    LoadedCursor(const LoadedCursor&) = delete;
    LoadedCursor& operator=(const LoadedCursor&) = delete;
    HCURSOR Get() const { return m_cursor; }

private:
    HCURSOR m_cursor;
};

} // namespace

CKeldraDrawingPadWnd::CKeldraDrawingPadWnd(CWnd* owner) : m_owner(owner)
{
    s_instance = this;
    // Forgets the key that closed an earlier pad, so it cannot be matched against this one.
    s_closingKey = 0;
}

CKeldraDrawingPadWnd::~CKeldraDrawingPadWnd()
{
    // A newer pad may have taken the place already and must not be cleared. This comes before the
    // broadcast, so observers of the closing no longer find this pad through GetInstance.
    if (s_instance == this)
        s_instance = nullptr;
    try
    {
        Broadcast(DrawingPadClosedMessageId);
    }
    catch (...)
    {
        // A destructor has nobody to tell.
    }
    // Enables the owner only if this pad disabled it, and only if its window still exists.
    if (m_ownerDisabled && m_owner && ::IsWindow(m_owner->GetSafeHwnd()))
        m_owner->EnableWindow(TRUE);
    if (m_cursor)
        ::DestroyIcon(m_cursor);
}

CKeldraDrawingPadWnd* CKeldraDrawingPadWnd::GetInstance()
{
    return s_instance;
}

BOOL CKeldraDrawingPadWnd::TakeClosingChord(UINT hotkeyModifiers)
{
    const UINT key = s_closingKey;
    // The key is used up by the first question, so a second call answers FALSE until another pad
    // is closed by a key.
    s_closingKey = 0;
    const bool modifierOfTheChord = (key == VK_SHIFT && (hotkeyModifiers & HOTKEYF_SHIFT)) ||
                                    (key == VK_CONTROL && (hotkeyModifiers & HOTKEYF_CONTROL)) ||
                                    (key == VK_MENU && (hotkeyModifiers & HOTKEYF_ALT));
    // True only while the same press is still held. If Ctrl closed the pad and is still down, both
    // states are equal; released, it loses the high bit, and pressed again, it has the low bit
    // flipped, so either case fails.
    return modifierOfTheChord && (s_closingKeyState & 0x8000) &&
           ::GetKeyState(static_cast<int>(key)) == s_closingKeyState;
}

UINT CKeldraDrawingPadWnd::PickCursorId(const CArray<UINT>& cursorIds, int cursorIndex)
{
    if (cursorIds.GetSize() == 0)
        return 0;
    // An index outside the list falls back to the first cursor: with three ids, both -1 and 3 pick
    // entry 0. An empty list gives 0, for which no cursor is loaded.
    if (cursorIndex < 0 || cursorIndex >= static_cast<int>(cursorIds.GetSize()))
        return cursorIds[0];
    return cursorIds[cursorIndex];
}

CKeldraDrawingPadWnd* CKeldraDrawingPadWnd::Open(CWnd* owner, const CArray<UINT>& cursorIds, int cursorIndex,
                                                 int penWidth, COLORREF penColor,
                                                 stingray::foundation::IObserver* observer)
{
    CKeldraDrawingPadWnd* pad = new CKeldraDrawingPadWnd(owner);
    pad->AddObserver(observer);
    const LoadedCursor cursor(PickCursorId(cursorIds, cursorIndex));
    if (!pad->Create(cursor.Get(), penWidth, penColor))
    {
        // Never opened: the observer hears nothing of it.
        pad->RemoveObserver(observer);
        delete pad;
        return nullptr;
    }
    return pad;
}

BOOL CKeldraDrawingPadWnd::Create(HICON cursor, int penWidth, COLORREF penColor)
{
    if (!RegisterFrameworkClass(kClassName, CS_HREDRAW | CS_VREDRAW))
        return FALSE;
    const HWND ownerWnd = m_owner ? m_owner->GetSafeHwnd() : nullptr;
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TRANSPARENT, kClassName, nullptr, WS_POPUP | WS_VISIBLE, 0, 0,
                  ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), ownerWnd, nullptr))
        return FALSE;
    // Only now: a pad that never came up must leave its owner usable.
    if (ownerWnd && ::IsWindow(ownerWnd) && ::IsWindowEnabled(ownerWnd))
    {
        m_owner->EnableWindow(FALSE);
        m_ownerDisabled = TRUE;
    }
    if (m_cursor)
        ::DestroyIcon(m_cursor);
    // The pad needs its own copy because Open destroys the loaded cursor when it returns.
    m_cursor = cursor ? ::CopyIcon(cursor) : nullptr;
    m_penWidth = penWidth;
    m_penColor = penColor;
    SetTimer(kRepaintTimer, kRepaintPeriodMs);
    return TRUE;
}

void CKeldraDrawingPadWnd::Broadcast(unsigned int typeId)
{
    CVxMessage message(typeId);
    // The message lives on the stack. The extra reference keeps an observer's matching AddRef and
    // Release from bringing the count down to zero.
    message.AddRef();
    UpdateAllObservers(nullptr, &message);
}

BOOL CKeldraDrawingPadWnd::PreTranslateMessage(MSG* pMsg)
{
    // Any key closes the pad; a key's release alone does not.
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= 0x109 && pMsg->message != WM_KEYUP)
    {
        // Only the key-down messages carry a virtual key code in wParam; character messages carry
        // a character and would record a wrong key.
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
        {
            s_closingKey = static_cast<UINT>(pMsg->wParam);
            s_closingKeyState = ::GetKeyState(static_cast<int>(pMsg->wParam));
        }
        // Posted and not sent, because closing ends in deleting this object, which must not happen
        // while one of its methods is still running.
        PostMessage(WM_CLOSE);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CKeldraDrawingPadWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep negative coordinates: 0xFFFF becomes -1 and not 65535. Only the
    // mouse cases use the point.
    const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message)
    {
    case WM_CREATE:
    {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        Broadcast(DrawingPadOpenedMessageId);
        return result;
    }
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER:
        if (wParam == kRepaintTimer)
        {
            // Without erasing: the strokes lie over the changing screen.
            Invalidate(FALSE);
            UpdateWindow();
        }
        return 0;
    case WM_LBUTTONDOWN:
        // Each stroke starts with the point of the press, so none is ever empty and Paint can take
        // its first point unchecked.
        m_strokes.push_back(std::vector<POINT>(1, point));
        break;
    case WM_MOUSEMOVE:
        // The button may have been pressed before the pad appeared; without a stroke there is
        // nothing to extend.
        if ((wParam & MK_LBUTTON) && !m_strokes.empty())
            m_strokes.back().push_back(point);
        break;
    case WM_RBUTTONUP:
    case WM_KILLFOCUS:
        PostMessage(WM_CLOSE);
        break;
    case WM_SETCURSOR:
        ::SetCursor(m_cursor);
        // TRUE stops further processing, which would otherwise set the class cursor again.
        return TRUE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CKeldraDrawingPadWnd::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    const int saved = ::SaveDC(dc);
    {
        // The inner block makes the pen outlive RestoreDC, which deselects it, and end before
        // EndPaint.
        const PenHolder pen(m_penWidth, m_penColor);
        ::SelectObject(dc, pen.Get());
        for (const std::vector<POINT>& stroke : m_strokes)
        {
            ::MoveToEx(dc, stroke.front().x, stroke.front().y, nullptr);
            for (size_t i = 1; i < stroke.size(); ++i)
                ::LineTo(dc, stroke[i].x, stroke[i].y);
        }
        ::RestoreDC(dc, saved);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CKeldraDrawingPadWnd::PostNcDestroy()
{
    // The last call the window makes on its object. The pad must therefore come from new, and
    // nobody may use its pointer after the window is gone.
    delete this;
}
