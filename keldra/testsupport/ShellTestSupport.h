// What the shell's tests share: the modules registered into the run's prefix, the program's
// per-user registry key cleared around each case, a reader of the worklist's stored value and a
// recorder in the help library's place.
// The header names no DirectShow type, so that it meets the framework's window class.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CKeldraHtmlHelp.h"

// The file name box of the common file dialogs: the edit inside the Explorer-style dialog's
// combo box, or the old-style dialog's own edit.
const int kFileNameCombo = 1148;
const int kFileNameEdit = 1152;

// The toolkit, the screen capture filter and the codec filters, registered once per process.
void RegisterShellModules();

// HKEY_CURRENT_USER\Software\Kova Technologies, Inc.\Kova Scenecraft, deleted when the holder
// comes and when it goes, so each case starts from the values it writes itself.
class ProgramRegistryKey
{
public:
    ProgramRegistryKey();
    ~ProgramRegistryKey();
    ProgramRegistryKey(const ProgramRegistryKey&) = delete;
    ProgramRegistryKey& operator=(const ProgramRegistryKey&) = delete;

    // The bytes of a binary value of a section; empty when it is missing.
    static std::vector<BYTE> ReadValue(const char* section, const char* value);
    static void WriteValue(const char* section, const char* value, const std::vector<BYTE>& bytes);
    // A DWORD value of a section; `missing` when there is none.
    static DWORD ReadDword(const char* section, const char* value, DWORD missing);
    static void WriteDword(const char* section, const char* value, DWORD data);
    static void DeleteValue(const char* section, const char* value);
    // A text value of a section; empty when there is none.
    static std::string ReadText(const char* section, const char* value);
    static void WriteText(const char* section, const char* value, const std::string& text);
};

extern const char kCompanyName[];

// Removes the worklist files' association from the prefix's classes, so that a start of the
// program asks about it again; the prefix is shared by every test program of the run.
void RemoveWorklistAssociation();

// Deletes the screen capture filter's machine-wide stored settings (region, cursor, frame rate),
// which outlive a test program in the shared prefix, so that a start finds a fresh install's.
void ResetScreenCaptureSettings();

// Presses the keys (virtual key, hot-key modifiers) from the keldra_key_sender helper process
// beside the test program, as a user would, dispatching the calling thread's messages while it
// waits; succeeds when the system took every stroke and the sender ended within its time limit
// (which scales as the tree's time limits do), and otherwise says which of these failed.
::testing::AssertionResult PressKeys(std::initializer_list<std::pair<UINT, UINT>> keys);

// A left click at the centre of the window, as the user's mouse gives it: the system hands it to
// whichever window lies there, and a disabled button takes none. True when the cursor got there
// and the system took both halves of the click.
bool ClickWithMouse(HWND window);

// Another process (the models' keldra_hotkey_holder) holding one global hot key until it goes.
class HotkeyHolder
{
public:
    HotkeyHolder(UINT virtualKey, UINT registerModifiers);
    ~HotkeyHolder();
    HotkeyHolder(const HotkeyHolder&) = delete;
    HotkeyHolder& operator=(const HotkeyHolder&) = delete;

    // Whether the other process took the key (it ends at once when it cannot).
    bool Holds() const;

private:
    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    HANDLE m_process = nullptr;
};

// While the holder lives, the process's creations of the class (a toolkit object, say) fail as
// though it were not registered: the one failure of an object the real toolkit never shows.
class RefusedClass : public IClassFactory
{
public:
    explicit RefusedClass(REFCLSID clsid);
    ~RefusedClass();
    RefusedClass(const RefusedClass&) = delete;
    RefusedClass& operator=(const RefusedClass&) = delete;
    bool Refuses() const { return m_cookie != 0; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // Lives on the test's stack; COM's references end with the revocation.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    DWORD m_cookie = 0;
};

// One call the help library was asked, as it came; for context-menu and WM_HELP help the list of
// control and topic pairs, copied while the call lasted, up to and with its closing zero pair.
struct HelpCall
{
    HWND window;
    std::string file;
    UINT command;
    DWORD_PTR data;
    std::vector<DWORD> pairs;
};
// An entry for the help library's place that keeps each call whole in RecordedHelpCalls().
HWND WINAPI RecordHelpCall(HWND window, LPCSTR file, UINT command, DWORD_PTR data);
std::vector<HelpCall>& RecordedHelpCalls();

// Takes the help library's place while it lives and keeps each call's command and data; for
// context-menu and WM_HELP help (a list of control and topic pairs) the data kept is the first
// pair's topic, and the control's id goes to `controls`.
class HelpRecorder
{
public:
    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    static std::vector<std::pair<UINT, DWORD_PTR>> calls;
    static std::vector<DWORD> controls;

private:
    static HWND WINAPI Record(HWND, LPCSTR, UINT command, DWORD_PTR data);
    KeldraHtmlHelpEntry m_previous;
};
