/*
 * Creates dialogs from a resource or an in-memory template and runs them modally or modelessly.
 * Both ways find a template and pass through CreateDlgIndirect, which ties the new window to this
 * object during creation, so WM_INITDIALOG already reaches the message map. OnInitDialog then
 * fills the controls, OnOK reads them back, and EndDialog hands the result to the loop that
 * DoModal runs. An exception raised in a handler is held while system code is on the stack and is
 * thrown again once the window has been dealt with.
 */
#include "CDialog.h"

#include "CWinApp.h"
#include "KfwCallbacks.h"
#include "KfwMessages.h"
#include "WindowCreateHook.h"

namespace {

// The dialog procedure that the system calls through DefDlgProc. Every message of a framework
// dialog reaches the object through its subclassed window procedure first (WM_INITDIALOG
// included), so nothing is left to do here and nothing can throw.
INT_PTR CALLBACK KfwDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

// The derived part of the object is already gone here, so virtual calls made while the window is
// destroyed end at CDialog's versions.
CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    // FindTemplate prefers a name, so an old one must be cleared for the in-memory template to be
    // used.
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

// The result points into the module's resource data or the caller's template, so there is nothing
// to free. It is null when the resource is not found or no template was given.
LPCDLGTEMPLATE CDialog::FindTemplate() const
{
    if (!m_lpszTemplateName)
        return m_lpDialogTemplate;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(module, m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<LPCDLGTEMPLATE>(::LockResource(loaded)) : nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, HWND hWndParent)
{
    // The hook must be in place before the system call, because the window receives messages
    // before that call returns. It is removed straight afterwards so that windows created later
    // are not taken for this dialog.
    kfw::HookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate, hWndParent, KfwDialogProc, 0);
    kfw::UnhookWindowCreate();
    if (hWnd && m_hWnd != hWnd)
    {
        // Not ours after all (cannot happen unless another window slipped in): give it up.
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE dialogTemplate = FindTemplate();
    if (!dialogTemplate)
        return -1;
    HWND owner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    // An owner that was already disabled, for example by an outer modal dialog, is left alone and
    // so is not enabled too early at the end. The desktop window is not disabled either.
    bool disabledOwner = owner && owner != ::GetDesktopWindow() && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);

    // Whatever happens below, the owner comes back and the dialog goes.
    struct Cleanup
    {
        CDialog* dialog;
        HWND owner;
        bool enableOwner;
        // The order matters. The owner is enabled before the dialog is destroyed, because a
        // disabled window cannot take the activation and the system would pass it to some other
        // window, perhaps of another program. Hiding first makes the dialog disappear at once.
        ~Cleanup()
        {
            if (dialog->m_hWnd)
                ::SetWindowPos(dialog->m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
            if (enableOwner)
                ::EnableWindow(owner, TRUE);
            if (owner && ::GetActiveWindow() == dialog->m_hWnd)
                ::SetActiveWindow(owner);
            if (dialog->m_hWnd)
                ::DestroyWindow(dialog->m_hWnd);
            // If the handle is still set after the destruction, the object lets go of it.
            if (dialog->m_hWnd)
                dialog->Detach();
            dialog->m_bContinueModal = false;
        }
    };

    // Stays -1 when creation fails, which is how the caller learns of it. The flag on the next
    // line is set before creation so that an EndDialog call from OnInitDialog already goes to the
    // modal loop.
    m_nModalResult = -1;
    m_bContinueModal = true;
    {
        // The inner block makes the cleanup run before the exception is thrown again, so the
        // caller gets it with the owner enabled and the dialog gone.
        Cleanup cleanup{this, owner, disabledOwner};
        if (CreateDlgIndirect(dialogTemplate, owner) && !kfw::HasPendingException())
            RunModalLoop();
    }
    kfw::RethrowPendingException();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // In a modal run the window outlives this call; the cleanup in DoModal destroys it after the
    // loop has ended.
    if (m_bContinueModal)
        EndModalLoop(nResult);
    else
        ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    // The pointer is kept, not the text, so a name given as a string must outlive its use by this
    // object.
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    LPCDLGTEMPLATE dialogTemplate = FindTemplate();
    return dialogTemplate ? CreateIndirect(dialogTemplate, pParentWnd) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    HWND parent = pParentWnd ? pParentWnd->m_hWnd : GetSafeOwner_(nullptr);
    BOOL created = CreateDlgIndirect(lpDialogTemplate, parent);
    // A handler threw during creation. The half-initialized window is destroyed before the
    // exception goes on to the caller.
    if (kfw::HasPendingException())
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
        kfw::RethrowPendingException();
    }
    return created;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM)
{
    // A template with id 130 answers HID_BASE_RESOURCE + 130; 0 means that there is no context.
    if (!m_lpszTemplateName || !IS_INTRESOURCE(m_lpszTemplateName))
        return 0;
    return HID_BASE_RESOURCE + static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_lpszTemplateName));
}

LRESULT CDialog::OnHelpInfo(WPARAM, LPARAM)
{
    CWinApp* app = AfxGetApp();
    return app && app->OnWindowHelp(m_hWnd) ? TRUE : Default();
}

// Derived classes call this to have their members shown in the controls. TRUE lets the system put
// the focus on the first control; an override that sets the focus itself returns FALSE.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When validation fails the dialog stays open, with the refused control already focused by the
    // exchange.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A dialog inside another window leaves the keyboard to the window that holds it.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    // Just keyboard messages are offered to IsDialogMessage, which handles Tab, arrows, Enter and
    // Escape. A TRUE result means the message has been processed and must not be dispatched again.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    // The dialog's own handlers come first; the owner and the application are asked only if none
    // of them took the command.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
           RouteCommandToOwnerAndApp(nID, nCode, pExtra, pHandlerInfo);
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, FALSE);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, FALSE);
}

// WM_NEXTDLGCTL is used instead of SetFocus because it also updates the default button border.
// TRUE marks wParam as a window handle; the two methods above pass FALSE, which makes it a
// direction.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    // The low word is the id and the high word is DC_HASDEFID; the whole value is 0 when there is
    // no default button.
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}
