// One running copy of the program: the data section every copy shares, the show-main-window
// request a second copy sends the first, the shell's DDE open and the recent-file opens.
#include <windows.h>

#include "CKeldraApp.h"
#include "CVxException.h"
#include "KeldraAppConstants.h"
#include "KeldraAppTexts.h"
#include "VxDDECommand.h"

namespace {

// Shared by every process of the program image (the section is marked shared, which the named
// data-segment pragma would not do under GCC). The first value says a copy passed the
// single-instance test, the second holds that copy's main window.
__attribute__((section(".KOVASEG"), shared)) volatile LONG g_instanceRunning = 0;
__attribute__((section(".KOVASEG"), shared)) volatile LONG g_instanceMainWindow = 0;

// The named mutex around the shared values, held while the object lives. A holder that died
// with the lock (WAIT_ABANDONED) still hands it over.
class SharedSectionLock
{
public:
    SharedSectionLock() : m_mutex(::CreateMutexA(nullptr, FALSE, SingleInstanceMutexName))
    {
        if (m_mutex == nullptr)
            return;
        const DWORD wait = ::WaitForSingleObject(m_mutex, INFINITE);
        m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~SharedSectionLock()
    {
        if (m_held)
            ::ReleaseMutex(m_mutex);
        if (m_mutex != nullptr)
            ::CloseHandle(m_mutex);
    }
    SharedSectionLock(const SharedSectionLock&) = delete;
    SharedSectionLock& operator=(const SharedSectionLock&) = delete;

    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

// The process's show command set aside by "/dde" until the DDE open that follows.
const int kNoShowCommand = -2;

HWND StoredMainWindow()
{
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(g_instanceMainWindow));
}

} // namespace

BOOL CKeldraApp::IsAnotherInstanceRunning()
{
    SharedSectionLock lock;
    if (!lock.Held())
        return FALSE;
    if (g_instanceRunning != 0)
        return TRUE;
    g_instanceRunning = 1;
    return FALSE;
}

void CKeldraApp::PublishMainWindow()
{
    SharedSectionLock lock;
    if (!lock.Held())
        return;
    CWnd* mainWindow = AfxGetMainWnd();
    // Window handles keep to 32 bits on 64-bit Windows too, so one 32-bit slot serves both builds.
    g_instanceMainWindow =
        static_cast<LONG>(reinterpret_cast<LONG_PTR>(mainWindow ? mainWindow->GetSafeHwnd() : nullptr));
}

void CKeldraApp::ClearMainWindow()
{
    SharedSectionLock lock;
    if (lock.Held())
        g_instanceMainWindow = 0;
}

void CKeldraApp::ActivateOtherInstance(UINT message)
{
    SharedSectionLock lock;
    if (!lock.Held())
        return;
    // The first copy may be gone while a later one still maps the section: its handle is stale.
    const HWND window = StoredMainWindow();
    if (window != nullptr && ::IsWindow(window))
        ::PostMessageA(window, message, 0, 0);
}

BOOL CKeldraApp::OnDDECommand(LPCSTR command)
{
    CString path;
    if (!VxParseDDEOpenCommand(CString(command), path))
        return FALSE;
    try
    {
        if (m_setAsideShowCommand != kNoShowCommand)
            m_nCmdShow = m_setAsideShowCommand;
        if (CWnd* mainWindow = AfxGetMainWnd())
        {
            int show = m_nCmdShow;
            if (show == -1 || show == SW_SHOWNORMAL)
                show = mainWindow->IsIconic() ? SW_RESTORE : SW_SHOW;
            mainWindow->ShowWindow(show);
            if (show != SW_MINIMIZE)
                mainWindow->SetForegroundWindow();
        }
        RefPtr<CKeldraAppState> state;
        GetCurrentState(state);
        state->OpenWorklist(path);
        m_nCmdShow = -1;
        m_setAsideShowCommand = kNoShowCommand;
    }
    catch (const CVxException&)
    {
        AfxMessageBox(KeldraAppTexts.GetString(WorklistLoadFailedTextId), MB_OK | MB_ICONERROR);
        m_setAsideShowCommand = kNoShowCommand;
    }
    return TRUE;
}

void CKeldraApp::SetAsideShowCommand()
{
    m_setAsideShowCommand = m_nCmdShow;
    m_nCmdShow = SW_HIDE;
}

BOOL CKeldraApp::OpenDocumentFile(LPCSTR path)
{
    try
    {
        RefPtr<CKeldraAppState> state;
        GetCurrentState(state);
        state->OpenWorklist(path);
        return TRUE;
    }
    catch (...)
    {
        CString text;
        text.Format(KeldraAppTexts.GetString(RecentWorklistFailedTextId), path);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return FALSE;
    }
}
