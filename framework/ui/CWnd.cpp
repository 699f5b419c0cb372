/*
 * Binds window handles to C++ objects and turns window messages into calls on them. A window
 * property names the permanent object of a window, while FromHandle() wraps other windows in
 * temporary objects kept per thread. CreateEx() attaches the object through a creation hook, and
 * SubclassWindow() takes over an existing window. From then on KfwWndProc finds the object and
 * passes the message through DispatchToObject(), WindowProc() and OnWndMsg(), with DefWindowProc()
 * for what nobody handled. Exceptions are stored at that callback and thrown again by the wrappers
 * whose system call sent the message.
 */
#include "CWnd.h"

#include <map>
#include <memory>

#include "CDataExchange.h"
#include "CFont.h"
#include "CWinApp.h"
#include "KfwCallbacks.h"
#include "KfwModule.h"
#include "KfwThreadObjects.h"
#include "WindowCreateHook.h"

namespace {

const char kObjectProperty[] = "KfwWindowObject";

// The temporary objects of the thread's windows, which they wrap without owning.
struct TempWindows
{
    std::map<HWND, std::unique_ptr<CWnd>> windows;

    ~TempWindows() { Clear(); }
    void Clear()
    {
        // The handles are cleared before the objects are deleted, so ~CWnd() sees no window and
        // leaves the wrapped one alone.
        for (auto& entry : windows)
            entry.second->m_hWnd = nullptr;
        windows.clear();
    }
};

kfw::ThreadObject<TempWindows> t_tempWindows;
// The object waiting for its window, set by HookWindowCreate() and cleared by the hook when it
// attaches the object. It is per thread, like the hook itself.
thread_local CWnd* t_pendingCreate = nullptr;
thread_local HHOOK t_createHook = nullptr;

// The message being handled, for Default().
struct CurrentMessage
{
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// DispatchToObject() saves and restores this around each message, because handlers often cause
// further messages before they return.
thread_local CurrentMessage t_current = {nullptr, 0, 0, 0};

bool IsImeWindowClass(LPCSTR className)
{
    // A class can be given as an atom, whose high word is zero. Comparing that as a string would
    // read from an invalid address.
    return HIWORD(reinterpret_cast<ULONG_PTR>(className)) != 0 &&
           (lstrcmpiA(className, "IME") == 0 || lstrcmpiA(className, "MSCTFIME UI") == 0);
}

} // namespace

LRESULT CALLBACK KfwCreateHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_pendingCreate)
    {
        const CBT_CREATEWNDA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        // The system may create an input-method window while the requested one is being created;
        // it must not take the waiting object.
        if (!IsImeWindowClass(create->lpcs->lpszClass))
        {
            CWnd* wnd = t_pendingCreate;
            // Cleared before attaching, so that windows created later within the same creation,
            // such as children made in WM_CREATE, are not bound to this object.
            t_pendingCreate = nullptr;
            wnd->AttachCreated(reinterpret_cast<HWND>(wParam));
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace kfw {

void HookWindowCreate(CWnd* pWnd)
{
    if (!t_createHook)
        t_createHook = ::SetWindowsHookExA(WH_CBT, KfwCreateHookProc, nullptr, ::GetCurrentThreadId());
    t_pendingCreate = pWnd;
}

bool UnhookWindowCreate()
{
    // A pointer that is still set means that the hook never saw a window to attach, for instance
    // because the creation failed early.
    bool taken = t_pendingCreate == nullptr;
    t_pendingCreate = nullptr;
    // The hook lives only around a creation: a thread that outlives the module holding this code
    // (a library the caller unloads) must not keep a hook that calls into it.
    if (t_createHook)
    {
        ::UnhookWindowsHookEx(t_createHook);
        t_createHook = nullptr;
    }
    return taken;
}

} // namespace kfw

LRESULT CALLBACK KfwWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Messages can arrive before an object is attached or after it is detached; they get the
    // system's default handling.
    if (!wnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    try
    {
        return wnd->DispatchToObject(message, wParam, lParam);
    }
    catch (...)
    {
        // See KfwCallbacks.h: keep the exception, end the modal loop, let its caller throw it.
        kfw::StoreCallbackException();
        // These answers make the system abandon the window, so CreateWindowExA returns null and
        // CreateEx() then throws the stored exception. For WM_CREATE a plain 0 would mean success
        // and leave a half-initialized window alive.
        if (message == WM_NCCREATE)
            return FALSE;
        if (message == WM_CREATE)
            return -1;
        return 0;
    }
}

CWnd::~CWnd()
{
    // By now the derived parts of the object are gone, so the messages of this destruction reach
    // only CWnd's own virtual functions. A class whose handlers must see WM_DESTROY has to destroy
    // its window before its destructor ends.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    // The window can survive the call above, since DestroyWindow fails on another thread's window.
    // Detaching keeps its property from pointing to a dead object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? static_cast<CWnd*>(::GetPropA(hWnd, kObjectProperty)) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    // Repeated calls for one handle share a wrapper until DeleteTempMap(), so the pointer is good
    // for immediate use but not for storing.
    std::unique_ptr<CWnd>& temp = t_tempWindows.Get().windows[hWnd];
    if (!temp)
    {
        temp.reset(new CWnd);
        temp->m_hWnd = hWnd;
    }
    return temp.get();
}

void CWnd::DeleteTempMap()
{
    if (TempWindows* temp = t_tempWindows.Find())
        temp->Clear();
    CFont::DeleteTempMap();
}

BOOL CWnd::Attach(HWND hWnd)
{
    // Keeps the binding one to one: an object has at most one window and a window at most one
    // permanent object. Nothing is changed on refusal.
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    if (!::SetPropA(hWnd, kObjectProperty, this))
        return FALSE;
    m_hWnd = hWnd;
    if (TempWindows* temps = t_tempWindows.Find())
    {
        // A wrapper handed out earlier loses its handle but is not deleted here, because a caller
        // may still hold the pointer.
        auto temp = temps->windows.find(hWnd);
        if (temp != temps->windows.end())
            temp->second->m_hWnd = nullptr;
    }
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // The old procedure is put back only while KfwWndProc is the window's current one. If other
    // code subclassed the window later, restoring would cut that code out of the chain.
    if (hWnd && FromHandlePermanent(hWnd) == this)
    {
        // A window subclassed for the object gets its own procedure back, so that it goes on
        // working without the object.
        if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == KfwWndProc)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::RemovePropA(hWnd, kObjectProperty);
    }
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::AttachCreated(HWND hWnd)
{
    if (!Attach(hWnd))
        return;
    // Windows of a class from RegisterFrameworkClass() already run KfwWndProc and need no original
    // procedure. A system control such as an edit box has its own, which is replaced here and kept
    // so that DefWindowProc() can still reach the control's behaviour.
    WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    if (current != KfwWndProc)
    {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KfwWndProc));
        m_pfnSuper = current;
    }
    else
    {
        m_pfnSuper = nullptr;
    }
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // The property must be set before the procedure is swapped, or KfwWndProc would find no object
    // for the first messages. PreSubclassWindow() runs in between: m_hWnd is valid there, but
    // messages still go to the old procedure.
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC previous =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KfwWndProc)));
    // KfwWndProc is never stored as the original, since DefWindowProc() would then call back into
    // it without end.
    m_pfnSuper = previous != KfwWndProc ? previous : nullptr;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND control = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

BOOL CWnd::RegisterFrameworkClass(LPCSTR lpszClassName, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA existing;
    // A class that already exists counts as success and keeps its first style, cursor, brush and
    // icon; the arguments of later calls are ignored.
    if (::GetClassInfoA(instance, lpszClassName, &existing))
        return TRUE;
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = KfwWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = lpszClassName;
    // Another thread may register the class between the check and this call, which is success as
    // well.
    return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, LPVOID lpParam)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Edges become a size: left 10, top 20, right 110, bottom 70 gives a window of 100 by 50 at
    // (10, 20). For a child window the menu argument carries the control ID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // The override may change any field, and the creation below uses the changed values.
    if (!PreCreateWindow(cs))
    {
        // A class that deletes itself in PostNcDestroy() does so on refusal too, so the caller
        // must not assume that the object survives a FALSE.
        PostNcDestroy();
        return FALSE;
    }
    kfw::HookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Unhooking comes before the rethrow; otherwise an exception would leave the hook installed
    // and the thread still holding a pointer to this object.
    kfw::UnhookWindowCreate();
    kfw::RethrowPendingException();
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hWnd = m_hWnd;
    BOOL destroyed = ::DestroyWindow(hWnd);
    if (m_hWnd == hWnd && !::IsWindow(hWnd))
        Detach(); // a window that was never subclassed sees no WM_NCDESTROY here
    kfw::RethrowPendingException();
    return destroyed;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&)
{
    return TRUE;
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::DispatchToObject(UINT message, WPARAM wParam, LPARAM lParam)
{
    // If a handler sends another message, t_current describes the inner one until it returns.
    // Restore then brings back the outer one, also when the inner handler throws, so Default() in
    // the outer handler still uses its own message.
    CurrentMessage saved = t_current;
    t_current = {m_hWnd, message, wParam, lParam};
    struct Restore
    {
        CurrentMessage value;
        ~Restore() { t_current = value; }
    } restore{saved};

    if (message != WM_NCDESTROY)
        return WindowProc(message, wParam, lParam);

    // The last message of the window: detach whatever the handlers do, then let the object end.
    struct Finish
    {
        CWnd* wnd;
        HWND hWnd;
        ~Finish()
        {
            // A handler may have detached the window already, in which case neither call is made.
            // PostNcDestroy() comes last because an override may delete the object. Restore is
            // destroyed after this and touches only the thread-local record, not the object.
            if (wnd->m_hWnd == hWnd)
            {
                wnd->Detach();
                wnd->PostNcDestroy();
            }
        }
    } finish{this, m_hWnd};
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // FALSE means not handled, whatever result holds, and the default procedure then supplies the
    // answer.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::DispatchMapEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, NMHDR* nmhdr,
                            LRESULT* pResult)
{
    // The entry is looked up by message, notification code and control ID together; callers pass 0
    // where a part does not apply.
    const kfw::MsgMapEntry* entry = kfw::FindMessageEntry(GetMessageMap(), message, code, id);
    if (!entry)
        return FALSE;
    LRESULT local = 0;
    kfw::MsgCall call = {message, wParam, lParam, id, nullptr, nmhdr, pResult ? pResult : &local};
    LRESULT result = entry->invoke(this, call);
    // For notifications the call record already carries the result pointer, so the value returned
    // by invoke is not written over what was stored through it.
    if (pResult && message != WM_NOTIFY && message != WM_REFLECT_BASE + WM_NOTIFY)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_COMMAND:
        // Commands and notifications have their own routes and do not reach the general map lookup
        // below. FALSE from either sends the message on to DefWindowProc().
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    case WM_NOTIFY:
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // Without a sender there is no control to reflect to, and OnNotify() reads the header
        // unchecked.
        if (!header || !header->hwndFrom)
            return FALSE;
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    default:
        break;
    }

    if (DispatchMapEntry(message, 0, 0, wParam, lParam, nullptr, pResult))
        return TRUE;

    // Notifications that the parent leaves alone go back to the control that sent them.
    switch (message)
    {
    case WM_DRAWITEM:
    {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // For an owner-drawn menu hwndItem holds a menu handle, not a window, so it must not be
        // looked up as a child.
        return item && item->CtlType != ODT_MENU && ReflectToChild(item->hwndItem, message, wParam, lParam, pResult);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is 0 when the window's own scroll bar moves; only a scroll bar control, or a
        // trackbar and the like, gives a handle to reflect to.
        return lParam != 0 && reinterpret_cast<HWND>(lParam) != m_hWnd &&
               ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, pResult);
    default:
        return FALSE;
    }
}

BOOL CWnd::ReflectToChild(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a permanent object can have handlers of its own, so a control without one is left to
    // the parent. The comparison with this stops a window from reflecting to itself.
    CWnd* child = FromHandlePermanent(hChild);
    return child && child != this && child->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT code = 0;
    NMHDR* header = nullptr;
    if (message == WM_COMMAND)
        code = HIWORD(wParam);
    else if (message == WM_NOTIFY)
    {
        header = reinterpret_cast<NMHDR*>(lParam);
        code = header->code;
    }
    LRESULT result = 0;
    // The offset keeps a control's handlers for its own notifications apart from its handlers for
    // the same message sent by its children. The ID is 0 because the control itself is the sender.
    if (!DispatchMapEntry(WM_REFLECT_BASE + message, code, 0, wParam, lParam, header, &result))
        return FALSE;
    // A reflected colour handler that gives no brush leaves the colours to the parent's default.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && result == 0)
        return FALSE;
    if (pResult)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the ID and the high word the notification code: wParam 0x03000065 is
    // EN_CHANGE (0x0300) from control 101 (0x65).
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    if (control)
    {
        // The control is asked first, and if it handles the notification the parent's map is not
        // consulted.
        if (ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    else
    {
        code = CN_COMMAND; // menus (0) and accelerators (1) alike
    }
    return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // Here too the control goes before the parent, the reverse of the drawing, colour and scroll
    // messages in OnWndMsg(), which the parent's map sees first.
    if (ReflectToChild(header->hwndFrom, WM_NOTIFY, 0, lParam, pResult))
        return TRUE;
    return DispatchMapEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), 0, lParam, header, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window must go through its original procedure; the system default alone would
    // leave a button or edit box without its behaviour.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Passes on the parameters as they arrived, not values a handler has changed since. Outside
    // message handling there is no current message to repeat, so call it only from a handler.
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // Only the Failure exception becomes FALSE; others pass to the caller. Whatever
    // DoDataExchange() did before the failure is not rolled back here.
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const CDataExchange::Failure&)
    {
        return FALSE;
    }
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The receiver runs inside this call, so an exception it stored is thrown to the sender rather
    // than at some later, unrelated point.
    LRESULT result = ::SendMessageA(m_hWnd, message, wParam, lParam);
    kfw::RethrowPendingException();
    return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message is handled later by the loop, so an exception from its handler surfaces in
    // PumpMessage() and not here.
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT))
    {
        if (bOnlyPerm)
        {
            if (CWnd* wnd = FromHandlePermanent(child))
                wnd->SendMessage(message, wParam, lParam);
        }
        else
        {
            ::SendMessageA(child, message, wParam, lParam);
            kfw::RethrowPendingException();
        }
        // The walk goes down even through a child that has no permanent object, since its own
        // children may have one. The check for a first child avoids making temporary wrappers for
        // childless windows.
        if (bDeep && ::GetTopWindow(child))
            FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowTextA(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The length leaves out the terminator, so 5 characters need a buffer of 6. The system may
    // report more than the text really has, which makes it an upper bound.
    int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBuffer(length + 1), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthA(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemTextA(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so that a missing control gives an empty string and length 0 instead of the
    // caller's old text.
    rString.Empty();
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item)
        FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// The control uses the font without owning it, so the font must outlive its use there. Null
// selects the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Null when no control has the ID. Otherwise the result may be a temporary wrapper, valid only
    // until the next idle clean-up.
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    // Null makes the desktop the parent. The system does not adjust WS_CHILD or WS_POPUP to the
    // new relation; the caller has to.
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr));
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    // The system's GetParent answers the owner for a popup, so the style test must stop the climb
    // at the first window that is not a child. Without it the walk would go on into the owner's
    // window.
    while (top && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD))
        top = ::GetParent(top);
    return FromHandle(top);
}

CWnd* CWnd::GetLastActivePopup() const
{
    return FromHandle(::GetLastActivePopup(m_hWnd));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

HWND CWnd::GetSafeOwner_(HWND hParent)
{
    HWND owner = hParent;
    if (!owner)
    {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
        // With a dialog already open over the main window, the last active popup is that dialog,
        // so the new one is placed above it and not behind it.
        if (owner && ::IsWindow(owner))
            owner = ::GetLastActivePopup(owner);
        else
            owner = nullptr;
    }
    // Only a top-level window can own another, so a child passed as parent is replaced by the
    // window that contains it.
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    return owner;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent)
{
    return FromHandle(GetSafeOwner_(pParent ? pParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyLong(HWND hWnd, int index, DWORD remove, DWORD add, UINT flags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
    // Bits in both masks end up set, because add is applied last. Style 0x50000000 with 0x10000000
    // removed and 0x00800000 added becomes 0x40800000.
    DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLongA(hWnd, index, static_cast<LONG>(changed));
    // The system caches frame data, so a changed border or caption shows only after a call with
    // SWP_FRAMECHANGED. Position, size and order are kept, and with flags 0 the call is left out.
    if (flags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// The rectangle is mapped as its two corner points. With a count of exactly 2 the system also
// keeps left and right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    // Grows a client rectangle to the window rectangle for the current styles. A child has a
    // control ID where other windows have a menu, so it is not asked for one. A menu that wraps to
    // several rows is not accounted for.
    DWORD style = GetStyle();
    BOOL hasMenu = !(style & WS_CHILD) && ::GetMenu(m_hWnd) != nullptr;
    ::AdjustWindowRectEx(lpClientRect, style, hasMenu, GetExStyle());
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect area;
    CRect own;
    GetWindowRect(&own);
    if (GetStyle() & WS_CHILD)
    {
        // A child is positioned in its parent's client coordinates, so its screen rectangle is
        // converted before the two are compared.
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&own), 2);
    }
    else
    {
        HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoA(::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        CRect work(monitor.rcWork);
        // A hidden or minimized owner has no useful position, so the work area of its monitor is
        // used instead.
        if (center && ::IsWindowVisible(center) && !::IsIconic(center))
            ::GetWindowRect(center, &area);
        else
            area = work;
        // Centre on the owner but stay on the work area.
        int x = area.left + (area.Width() - own.Width()) / 2;
        // With area.left 100, an area 800 wide and a window 300 wide, x is 100 + 250 = 350; y
        // follows the same way.
        int y = area.top + (area.Height() - own.Height()) / 2;
        if (x + own.Width() > work.right)
            x = work.right - own.Width();
        // The left and top limits are applied last, so they win for a window larger than the work
        // area. At a width of 1200 on a work area from 0 to 1000, x first becomes -200 and then 0,
        // which keeps the caption's start in view.
        if (x < work.left)
            x = work.left;
        if (y + own.Height() > work.bottom)
            y = work.bottom - own.Height();
        if (y < work.top)
            y = work.top;
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    SetWindowPos(nullptr, area.left + (area.Width() - own.Width()) / 2, area.top + (area.Height() - own.Height()) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    // The result tells whether the window was visible before, not whether the call succeeded.
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // TRUE means that the window was disabled before the call.
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

BOOL CWnd::BringWindowToTop()
{
    return ::BringWindowToTop(m_hWnd);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
    // Painting happens inside the call above, so an exception from a paint handler is thrown here
    // to the caller.
    kfw::RethrowPendingException();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags)
{
    BOOL done = ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
    kfw::RethrowPendingException();
    return done;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    // With a null procedure the window gets WM_TIMER. Using an ID again replaces that timer, and 0
    // means that none was set.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

HDC CWnd::GetDC()
{
    // Each successful call needs a matching ReleaseDC() on the same window and thread.
    return ::GetDC(m_hWnd);
}

int CWnd::ReleaseDC(HDC hDC)
{
    return ::ReleaseDC(m_hWnd, hDC);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // Answers the previous icon. Neither icon is destroyed here, so the caller keeps charge of
    // both.
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

BOOL CWnd::SetMenu(HMENU hMenu)
{
    // The previous menu is not destroyed; a caller that replaces it must fetch it first and
    // destroy it.
    return ::SetMenu(m_hWnd, hMenu);
}

HMENU CWnd::GetMenu() const
{
    return ::GetMenu(m_hWnd);
}

BOOL CWnd::RouteCommandToOwnerAndApp(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    UINT code = static_cast<UINT>(nCode);
    // Only commands and their updates travel on, and only IDs from 0x8000 to 0xEFFF:
    // ID_FILE_MRU_FILE1 (0xE110) passes, while IDOK (1) stays with the window. System commands
    // such as SC_CLOSE start at 0xF000.
    if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    // The owner is asked before the application, and only when it has a permanent object, since a
    // temporary wrapper has no command handlers of the real window.
    CWnd* owner = FromHandlePermanent(::GetWindow(m_hWnd, GW_OWNER));
    if (owner && owner != this && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
