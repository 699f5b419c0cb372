// The application object: the main thread's framework object, the application's names, its
// per-user registry key (HKEY_CURRENT_USER\Software\<registry key>\<profile name>) and the
// profile helpers over it (an INI file of the profile name when no registry key is set).
#pragma once

#include <windows.h>

#include "CString.h"
#include "CWinThread.h"

class CWinApp : public CWinThread
{
public:
    // The application name defaults to the program file's title.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;

    LPCSTR GetAppName() const { return m_appName; }
    void SetAppName(LPCSTR name);
    // Stores the profile in the registry under the company's key; the profile name becomes the
    // application name.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    LPCSTR GetRegistryKey() const { return m_registryKey; }
    LPCSTR GetProfileName() const { return m_profileName; }
    void SetProfileName(LPCSTR name);

    // HKEY_CURRENT_USER\Software\<key>\<profile>, created when missing; null without a registry
    // key. The caller closes the key.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // A null value deletes the entry; a null entry deletes the whole section.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // *ppData is allocated with new[]; the caller deletes it.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes);

    // The wait cursor: 1 begins, -1 ends, 0 shows it again after something changed the cursor.
    void DoWaitCursor(int nCode);
    // The application's message box (see AfxMessageBox).
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

private:
    CString m_appName;
    CString m_registryKey;
    CString m_profileName;
    int m_waitCursorCount = 0;
    HCURSOR m_restoreCursor = nullptr;
};

CWinApp* AfxGetApp();
// The main window of the calling thread's framework thread (the application's).
CWnd* AfxGetMainWnd();
// The module that holds the framework's code: its window classes and resources.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
LPCSTR AfxGetAppName();
// A message box owned by the main window's last active popup with the application's name as
// caption. With KOVA_UNATTENDED=1 in the environment a box that has only an OK button (a report
// of a failure) is not shown and answers IDOK at once.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
