#include "CWinApp.h"

#include <cstdlib>
#include <cstring>

#include <ole2.h>

#include "CCmdUI.h"
#include "CWnd.h"
#include "KfwMessageBox.h"
#include "KfwModule.h"

namespace {

CWinApp* g_app = nullptr;

const char kSoftware[] = "Software\\";
const char kRecentFileSection[] = "Recent File List";
const char kRecentFileEntry[] = "File%d";
const int kRecentFileDisplayLength = 30;

typedef HWND(WINAPI* HtmlHelpFunction)(HWND, LPCSTR, UINT, DWORD_PTR);

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    if (thread)
        return thread->GetMainWnd();
    return g_app ? g_app->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return KfwGetResourceHandle();
}

HINSTANCE AfxGetResourceHandle()
{
    return KfwGetResourceHandle();
}

LPCSTR AfxGetAppName()
{
    return g_app ? g_app->GetAppName() : "";
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (g_app)
        return g_app->DoMessageBox(lpszText, nType, nIDHelp);
    const char* unattended = std::getenv("KOVA_UNATTENDED");
    if (unattended && std::strcmp(unattended, "1") == 0 && (nType & MB_TYPEMASK) == MB_OK)
        return IDOK;
    return kfw::MessageBoxWithWholeTitle(CWnd::GetSafeOwner_(nullptr), lpszText, "", nType);
}

BOOL AfxOleInit()
{
    CWinApp* app = AfxGetApp();
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    if (app && !app->m_bOleStarted)
        app->m_bOleStarted = TRUE;
    else
        ::OleUninitialize(); // started already: keep one start only
    return TRUE;
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnUpdateRecentFileMenu)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    m_hInstance = AfxGetInstanceHandle();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW)
        m_nCmdShow = startup.wShowWindow;
    if (lpszAppName)
    {
        m_appName = lpszAppName;
    }
    else
    {
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        CString title(path);
        title = title.Mid(title.ReverseFind('\\') + 1);
        int dot = title.ReverseFind('.');
        m_appName = dot > 0 ? title.Left(dot) : title;
    }
    m_profileName = m_appName + ".INI";
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp()
{
    if (m_htmlHelpLibrary)
        ::FreeLibrary(m_htmlHelpLibrary);
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetAppName(LPCSTR name)
{
    m_appName = name;
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey;
    m_profileName = m_appName;
}

void CWinApp::SetProfileName(LPCSTR name)
{
    m_profileName = name;
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (m_registryKey.IsEmpty())
        return nullptr;
    CString path = CString(kSoftware) + m_registryKey + "\\" + m_profileName;
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY section = nullptr;
    LONG status = ::RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                    nullptr, &section, nullptr);
    ::RegCloseKey(app);
    return status == ERROR_SUCCESS ? section : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (m_registryKey.IsEmpty())
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_profileName);
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return static_cast<UINT>(nDefault);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    LONG status = ::RegQueryValueExA(section, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(section);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (m_registryKey.IsEmpty())
    {
        CString text;
        text.Format("%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_profileName);
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LONG status =
        ::RegSetValueExA(section, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(section);
    return status == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    CString fallback(lpszDefault ? lpszDefault : "");
    if (m_registryKey.IsEmpty())
    {
        char buffer[4096];
        ::GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buffer, sizeof buffer, m_profileName);
        return CString(buffer);
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    CString value;
    LONG status = ::RegQueryValueExA(section, lpszEntry, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS && type == REG_SZ)
    {
        status = ::RegQueryValueExA(section, lpszEntry, nullptr, &type,
                                    reinterpret_cast<BYTE*>(value.GetBuffer(static_cast<int>(size))), &size);
        value.ReleaseBuffer();
    }
    ::RegCloseKey(section);
    return status == ERROR_SUCCESS && type == REG_SZ ? value : fallback;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (m_registryKey.IsEmpty())
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_profileName);
    if (!lpszEntry)
    {
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        LONG status = ::RegDeleteTreeA(app, lpszSection);
        ::RegCloseKey(app);
        return status == ERROR_SUCCESS;
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    LONG status = lpszValue ? ::RegSetValueExA(section, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                               static_cast<DWORD>(std::strlen(lpszValue) + 1))
                            : ::RegDeleteValueA(section, lpszEntry);
    ::RegCloseKey(section);
    return status == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = ::RegQueryValueExA(section, lpszEntry, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS && type == REG_BINARY)
    {
        BYTE* data = new BYTE[size ? size : 1];
        status = ::RegQueryValueExA(section, lpszEntry, nullptr, &type, data, &size);
        if (status == ERROR_SUCCESS)
        {
            *ppData = data;
            *pBytes = size;
        }
        else
        {
            delete[] data;
        }
    }
    ::RegCloseKey(section);
    return *ppData != nullptr;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    LONG status = ::RegSetValueExA(section, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(section);
    return status == ERROR_SUCCESS;
}

void CWinApp::DoWaitCursor(int nCode)
{
    m_waitCursorCount += nCode;
    if (m_waitCursorCount < 0)
        m_waitCursorCount = 0;
    HCURSOR wait = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    if (m_waitCursorCount > 0)
    {
        HCURSOR previous = ::SetCursor(wait);
        if (nCode > 0 && m_waitCursorCount == 1)
            m_restoreCursor = previous;
    }
    else
    {
        ::SetCursor(m_restoreCursor ? m_restoreCursor : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
        m_restoreCursor = nullptr;
    }
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    const char* unattended = std::getenv("KOVA_UNATTENDED");
    if (unattended && std::strcmp(unattended, "1") == 0 && (nType & MB_TYPEMASK) == MB_OK)
        return IDOK;
    return kfw::MessageBoxWithWholeTitle(CWnd::GetSafeOwner_(nullptr), lpszPrompt, m_appName, nType);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_pRecentFileList.reset();
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList.reset(new CRecentFileList(ID_FILE_MRU_FILE1, kRecentFileSection, kRecentFileEntry,
                                                static_cast<int>(nMaxMRU), kRecentFileDisplayLength));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::OpenDocumentFile(LPCSTR)
{
    return FALSE;
}

BOOL CWinApp::OnDDECommand(LPCSTR)
{
    return FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    rCmdInfo.ParseArguments(__argc > 0 ? __argc - 1 : 0, __argv + 1);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID != ID_FILE_MRU_FILE1)
        return; // the entries after the first were filled in with it
    if (!m_pRecentFileList)
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (!m_pRecentFileList || index >= m_pRecentFileList->GetCount())
        return FALSE;
    CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::HtmlHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (!m_htmlHelpLibrary)
        m_htmlHelpLibrary = ::LoadLibraryA("hhctrl.ocx");
    if (!m_htmlHelpLibrary)
        return;
    HtmlHelpFunction help =
        reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(::GetProcAddress(m_htmlHelpLibrary, "HtmlHelpA")));
    if (!help)
        return;
    CWnd* main = AfxGetMainWnd();
    help(main ? main->GetSafeHwnd() : nullptr, m_strHelpFilePath, nCmd, dwData);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWnd* main = AfxGetMainWnd();
    ::WinHelpA(main ? main->GetSafeHwnd() : nullptr, m_strHelpFilePath, nCmd, dwData);
}

void CWinApp::WinHelpInternal(DWORD_PTR dwData, UINT nCmd)
{
    if (m_bHtmlHelp)
        HtmlHelp(dwData, nCmd == HELP_CONTEXT ? KFW_HH_HELP_CONTEXT : nCmd);
    else
        WinHelp(dwData, nCmd);
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    if (m_bOleStarted)
    {
        ::OleUninitialize();
        m_bOleStarted = FALSE;
    }
    return CWinThread::ExitInstance();
}
