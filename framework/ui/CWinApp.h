// The application object: the main thread's framework object, the application's names, its
// per-user registry key (HKEY_CURRENT_USER\Software\<registry key>\<profile name>) and the
// profile helpers over it (an INI file of the profile name when no registry key is set), the
// recent-file list, the command line and the show command, the help file and OLE.
#pragma once

#include <windows.h>

#include <memory>

#include "CCommandLineInfo.h"
#include "CRecentFileList.h"
#include "CString.h"
#include "CWinThread.h"

// The recent-file commands: the first is the menu's placeholder item.
#define ID_FILE_MRU_FILE1 0xE110u
#define ID_FILE_MRU_LAST 0xE11Fu
// HTML Help's command that opens the topic of a context number.
#define KFW_HH_HELP_CONTEXT 0x000Fu

class CWinApp : public CWinThread
{
public:
    // The application name defaults to the program file's title.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    // How the process was asked to show its main window (the start-up information's show
    // command, or SW_SHOWDEFAULT).
    int m_nCmdShow = SW_SHOWDEFAULT;
    // Null until LoadStdProfileSettings().
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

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

    // Creates and reads the recent-file list: nMaxMRU entries of section "Recent File List",
    // entries "File1" ..., shown at most 30 characters long; 0 for no list.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Writes the recent-file list back (ExitInstance does it too).
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    // Opens a file of the recent-file list; the framework has no documents, so FALSE here.
    virtual BOOL OpenDocumentFile(LPCSTR lpszFileName);
    // A command of the shell's DDE conversation ("[open(\"file\")]"); TRUE when it was done.
    // The framework knows no commands.
    virtual BOOL OnDDECommand(LPCSTR lpszCommand);
    // Parses the process's command line into rCmdInfo.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    // The help file the help calls open, and whether it is HTML Help (else WinHelp).
    CString m_strHelpFilePath;
    void EnableHtmlHelp() { m_bHtmlHelp = TRUE; }
    BOOL IsHtmlHelp() const { return m_bHtmlHelp; }
    // HTML Help (the library is loaded when first needed) and WinHelp on the help file, owned by
    // the main window. The application overrides them to map its contexts.
    virtual void HtmlHelp(DWORD_PTR dwData, UINT nCmd = KFW_HH_HELP_CONTEXT);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // The help call of frames and views: goes to HtmlHelp() or WinHelp() by the help type.
    virtual void WinHelpInternal(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // The framework's help command (ID_HELP), for an application that offers help to map: help
    // on the help context that the window with the focus, or else its nearest parent or owner,
    // answers (WM_COMMANDHELP); nothing when none answers.
    void OnHelp();
    // Whether the application offers help: it maps the help command.
    BOOL OffersHelp();
    // WM_HELP (F1) on a dialog or sheet: WinHelp's WM_HELP command on the window's help context,
    // when the application offers help and the window answers a context. TRUE when help was asked.
    BOOL OnWindowHelp(HWND hWnd);

    // Writes the recent-file list and ends OLE when AfxOleInit() started it.
    int ExitInstance() override;

    // The wait cursor: 1 begins, -1 ends, 0 shows it again after something changed the cursor.
    void DoWaitCursor(int nCode);
    // The application's message box (see AfxMessageBox).
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // The recent-file commands: the placeholder's update fills the menu (its placeholder
    // disabled when there is no entry); a command opens its entry, which goes when it fails.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    BOOL OnOpenRecentFile(UINT nID);

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend BOOL AfxOleInit();
    BOOL m_bHtmlHelp = FALSE;
    BOOL m_bOleStarted = FALSE;
    HMODULE m_htmlHelpLibrary = nullptr;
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
// Starts OLE on the calling thread for the application's lifetime (ended by ExitInstance).
BOOL AfxOleInit();
