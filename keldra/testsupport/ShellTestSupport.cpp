#include "ShellTestSupport.h"

#include <string>

#include "CaptureTestSupport.h"
#include "WaitUntil.h"

const char kCompanyName[] = "Kova Technologies, Inc.";

namespace {

// How long the key sender may take to press its keys and end, on a 64-bit session.
const DWORD kSenderWaitMs = 20000;

const std::string kProgramKey = std::string("Software\\") + kCompanyName + "\\Kova Scenecraft";

void DeleteProgramKey()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey.c_str());
}

std::string SectionKey(const char* section)
{
    return kProgramKey + "\\" + section;
}

} // namespace

void RegisterShellModules()
{
    RegisterModules();
}

ProgramRegistryKey::ProgramRegistryKey()
{
    DeleteProgramKey();
}

ProgramRegistryKey::~ProgramRegistryKey()
{
    DeleteProgramKey();
}

std::vector<BYTE> ProgramRegistryKey::ReadValue(const char* section, const char* value)
{
    DWORD size = 0;
    if (::RegGetValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, RRF_RT_REG_BINARY, nullptr, nullptr,
                       &size) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> bytes(size);
    if (size == 0 || ::RegGetValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, RRF_RT_REG_BINARY, nullptr,
                                    bytes.data(), &size) != ERROR_SUCCESS)
        return {};
    bytes.resize(size);
    return bytes;
}

void ProgramRegistryKey::WriteValue(const char* section, const char* value, const std::vector<BYTE>& bytes)
{
    ::RegSetKeyValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, REG_BINARY, bytes.data(),
                      static_cast<DWORD>(bytes.size()));
}

DWORD ProgramRegistryKey::ReadDword(const char* section, const char* value, DWORD missing)
{
    DWORD data = 0;
    DWORD size = sizeof data;
    if (::RegGetValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, RRF_RT_REG_DWORD, nullptr, &data,
                       &size) != ERROR_SUCCESS)
        return missing;
    return data;
}

void ProgramRegistryKey::WriteDword(const char* section, const char* value, DWORD data)
{
    ::RegSetKeyValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, REG_DWORD, &data, sizeof data);
}

void ProgramRegistryKey::WriteText(const char* section, const char* value, const std::string& text)
{
    ::RegSetKeyValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, REG_SZ, text.c_str(),
                      static_cast<DWORD>(text.size() + 1));
}

std::string ProgramRegistryKey::ReadText(const char* section, const char* value)
{
    char text[1024] = "";
    DWORD size = sizeof text;
    if (::RegGetValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return std::string();
    return text;
}

void ProgramRegistryKey::DeleteValue(const char* section, const char* value)
{
    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, SectionKey(section).c_str(), value);
}

HotkeyHolder::HotkeyHolder(UINT virtualKey, UINT registerModifiers)
{
    // Each holder has events of its own, so two of them in one test do not answer for each other.
    static int s_holders = 0;
    const std::string id = std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(++s_holders);
    const std::string readyName = "KovaShellHotkeyReady" + id;
    const std::string releaseName = "KovaShellHotkeyRelease" + id;
    m_ready = ::CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    m_release = ::CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program(self);
    // build/<tree>/keldra/shell/tests -> build/<tree>/keldra/models/tests
    program = program.substr(0, program.find_last_of('\\') + 1) + "..\\..\\models\\tests\\keldra_hotkey_holder.exe";
    std::string line = "\"" + program + "\" " + std::to_string(virtualKey) + " " + std::to_string(registerModifiers) +
                       " " + readyName + " " + releaseName;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (m_ready != nullptr && m_release != nullptr &&
        ::CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        ::CloseHandle(process.hThread);
        m_process = process.hProcess;
    }
}

HotkeyHolder::~HotkeyHolder()
{
    if (m_process != nullptr)
    {
        ::SetEvent(m_release);
        ::WaitForSingleObject(m_process, 30000);
        ::CloseHandle(m_process);
    }
    for (HANDLE handle : {m_release, m_ready})
    {
        if (handle != nullptr)
            ::CloseHandle(handle);
    }
}

bool HotkeyHolder::Holds() const
{
    if (m_process == nullptr)
        return false;
    HANDLE handles[] = {m_ready, m_process};
    return ::WaitForMultipleObjects(2, handles, FALSE, 30000) == WAIT_OBJECT_0;
}

std::vector<std::pair<UINT, DWORD_PTR>> HelpRecorder::calls;
std::vector<DWORD> HelpRecorder::controls;

HelpRecorder::HelpRecorder() : m_previous(CKeldraHtmlHelp::SetDefaultEntry(&HelpRecorder::Record))
{
    calls.clear();
    controls.clear();
}

HelpRecorder::~HelpRecorder()
{
    CKeldraHtmlHelp::SetDefaultEntry(m_previous);
}

HWND WINAPI HelpRecorder::Record(HWND, LPCSTR, UINT command, DWORD_PTR data)
{
    if (command == CKeldraHtmlHelp::kContextMenuHelp || command == CKeldraHtmlHelp::kWmHelpHelp)
    {
        // The list lives for the call only.
        const DWORD* pairs = reinterpret_cast<const DWORD*>(data);
        controls.push_back(pairs[0]);
        data = pairs[1];
    }
    calls.emplace_back(command, data);
    return nullptr;
}

std::vector<HelpCall>& RecordedHelpCalls()
{
    static std::vector<HelpCall> calls;
    return calls;
}

HWND WINAPI RecordHelpCall(HWND window, LPCSTR file, UINT command, DWORD_PTR data)
{
    HelpCall call{window, file ? file : "", command, data, {}};
    if (command == CKeldraHtmlHelp::kContextMenuHelp || command == CKeldraHtmlHelp::kWmHelpHelp)
    {
        for (const DWORD* pair = reinterpret_cast<const DWORD*>(data);; pair += 2)
        {
            call.pairs.insert(call.pairs.end(), {pair[0], pair[1]});
            if (pair[0] == 0 && pair[1] == 0)
                break;
        }
    }
    RecordedHelpCalls().push_back(call);
    return nullptr;
}

::testing::AssertionResult PressKeys(std::initializer_list<std::pair<UINT, UINT>> keys)
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program(self);
    program = program.substr(0, program.find_last_of('\\') + 1) + "keldra_key_sender.exe";
    std::string line = "\"" + program + "\"";
    for (const auto& key : keys)
        line += " " + std::to_string(key.first) + " " + std::to_string(key.second);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return ::testing::AssertionFailure() << "the key sender did not start (error " << ::GetLastError() << ")";
    ::CloseHandle(process.hThread);
    // The sender ends once the system has taken its last stroke. A new process of the session
    // loads the user interface's libraries and the display's driver before its first stroke: that
    // alone takes seconds on a busy machine and several times longer under the 32-bit emulator,
    // so the limit scales as the tree's time limits do. Meanwhile this thread answers its own
    // windows, as a thread waiting for input would.
    const DWORD limitMs = ScaledWaitMs(kSenderWaitMs);
    const bool ended =
        WaitUntil([&] { return ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, limitMs, true);
    DWORD code = 1;
    const BOOL read = ended && ::GetExitCodeProcess(process.hProcess, &code);
    // A sender that did not end is ended here: a late stroke would land in a later case.
    if (!ended)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hProcess);
    if (!ended)
        return ::testing::AssertionFailure() << "the key sender did not end within " << limitMs / 1000 << " s";
    if (!read || code != 0)
        return ::testing::AssertionFailure()
               << "the system refused a stroke of the key sender (exit code " << code << ")";
    return ::testing::AssertionSuccess();
}

bool ClickWithMouse(HWND window)
{
    RECT rect = {};
    if (!::GetWindowRect(window, &rect))
        return false;
    const POINT at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const DWORD kCursorWaitMs = 5000;
    if (!::SetCursorPos(at.x, at.y) || !WaitUntil(
                                           [at] {
                                               POINT now = {};
                                               return ::GetCursorPos(&now) && now.x == at.x && now.y == at.y;
                                           },
                                           kCursorWaitMs))
        return false;
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, click, sizeof(INPUT)) == 2;
}

void RemoveWorklistAssociation()
{
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "Kova.Scenecraft.Worklist");
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, ".mcw");
}

void ResetScreenCaptureSettings()
{
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Torvex");
}

RefusedClass::RefusedClass(REFCLSID clsid)
{
    if (FAILED(::CoRegisterClassObject(clsid, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie)))
        m_cookie = 0;
}

RefusedClass::~RefusedClass()
{
    if (m_cookie)
        ::CoRevokeClassObject(m_cookie);
}

HRESULT RefusedClass::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IClassFactory)
    {
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT RefusedClass::CreateInstance(IUnknown*, REFIID, void** ppv)
{
    *ppv = nullptr;
    return REGDB_E_CLASSNOTREG;
}
