#include "CVxDDEWnd.h"

#include <dde.h>

#include "CString.h"
#include "CWinApp.h"
#include "VxDDECommand.h"
#include "VxHiddenWindow.h"

BEGIN_MESSAGE_MAP(CVxDDEWnd, CWnd)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminate)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// One more reference to a global atom, so that the client may delete the one it receives.
void AddAtomReference(ATOM atom)
{
    char name[MAX_PATH] = "";
    if (::GlobalGetAtomNameA(atom, name, MAX_PATH - 1))
        ::GlobalAddAtomA(name);
}

} // namespace

CVxDDEWnd::~CVxDDEWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CVxDDEWnd::Create(IVxDDEOwner* owner)
{
    if (!CreateHiddenWindow(*this, "KELDRADDETARGETWND"))
        return FALSE;
    m_owner = owner;
    return TRUE;
}

LRESULT CVxDDEWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam)
{
    ATOM application = LOWORD(lParam);
    ATOM topic = HIWORD(lParam);
    if (!m_owner || application == 0 || topic == 0)
        return 0; // no conversation with any application or any topic
    ATOM ownApplication = m_owner->GetDDEApplicationAtom();
    ATOM ownTopic = m_owner->GetDDETopicAtom();
    if (application != ownApplication || topic != ownTopic)
        return 0;
    AddAtomReference(ownApplication);
    AddAtomReference(ownTopic);
    ::SendMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   MAKELPARAM(ownApplication, ownTopic));
    return 0;
}

LRESULT CVxDDEWnd::OnDDEExecute(WPARAM wParam, LPARAM lParam)
{
    UINT_PTR low = 0;
    UINT_PTR high = 0;
    ::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &low, &high);
    HGLOBAL commandMemory = reinterpret_cast<HGLOBAL>(high);
    CString command;
    if (const char* text = static_cast<const char*>(::GlobalLock(commandMemory)))
    {
        // The client's block need not end in a zero: no byte past its own size is read.
        command = VxDDEExecuteText(text, ::GlobalSize(commandMemory));
        ::GlobalUnlock(commandMemory);
    }
    // Always a positive acknowledgement, before the command runs.
    LPARAM ack = ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, 0x8000, high);
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd), ack);
    // A modal dialog disables the program's main window: a command run under it would replace
    // what the dialog is working on, so it is acknowledged and dropped.
    const CWnd* main = AfxGetMainWnd();
    const bool mainEnabled = main == nullptr || main->m_hWnd == nullptr || main->IsWindowEnabled();
    if (IsWindowEnabled() && mainEnabled && m_owner)
        m_owner->OnDDECommand(command);
    return 0;
}

LRESULT CVxDDEWnd::OnDDETerminate(WPARAM wParam, LPARAM lParam)
{
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), lParam);
    return 0;
}

void CVxDDEWnd::OnClose()
{
}
