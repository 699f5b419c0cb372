#include "SessionHolders.h"

#include "WinePath.h"

namespace {

// What the system's atom query answers for one atom: its references, whether it is pinned, and
// its name (whose length is in bytes).
struct AtomBasicInformation
{
    USHORT references;
    USHORT pinned;
    USHORT nameBytes;
    WCHAR name[256];
};
const ULONG kAtomBasicInformation = 0;
typedef LONG(WINAPI* QueryInformationAtom)(USHORT atom, ULONG kind, void* information, ULONG size, ULONG* written);

std::string HotkeyArguments(UINT virtualKey, UINT registerModifiers)
{
    return std::to_string(virtualKey) + " " + std::to_string(registerModifiers);
}

// How many references the session holds to the named global atom: 0 when there is no such atom,
// -1 when the system does not tell.
int AtomReferences(const std::string& name)
{
    const ATOM atom = ::GlobalFindAtomA(name.c_str());
    if (atom == 0)
        return 0;
    // The count the system keeps in the session's global atom table.
    const auto query = reinterpret_cast<QueryInformationAtom>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationAtom")));
    AtomBasicInformation information = {};
    ULONG written = 0;
    if (query == nullptr || query(atom, kAtomBasicInformation, &information, sizeof information, &written) < 0)
        return -1;
    return information.references;
}

std::string AtomArguments(std::initializer_list<const char*> names)
{
    std::string arguments;
    for (const char* name : names)
        arguments += (arguments.empty() ? "" : " ") + std::string(name);
    return arguments;
}

} // namespace

HolderProcess::HolderProcess(const char* program, const std::string& arguments)
{
    // Each holder has events of its own, so two of them in one test do not answer for each other.
    static int s_holders = 0;
    const std::string id = std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(++s_holders);
    const std::string readyName = "KovaHolderReady" + id;
    const std::string releaseName = "KovaHolderRelease" + id;
    m_ready = ::CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    m_release = ::CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    const std::string path = WinePath(program);
    std::string line = "\"" + path + "\" " + arguments + " " + readyName + " " + releaseName;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (m_ready != nullptr && m_release != nullptr &&
        ::CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        ::CloseHandle(process.hThread);
        m_process = process.hProcess;
    }
}

HolderProcess::~HolderProcess()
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

bool HolderProcess::Holds() const
{
    if (m_process == nullptr)
        return false;
    HANDLE handles[] = {m_ready, m_process};
    return ::WaitForMultipleObjects(2, handles, FALSE, 30000) == WAIT_OBJECT_0;
}

HotkeyHolder::HotkeyHolder(UINT virtualKey, UINT registerModifiers)
    : HolderProcess(KELDRA_HOTKEY_HOLDER_PATH, HotkeyArguments(virtualKey, registerModifiers))
{
}

GlobalAtomHolder::GlobalAtomHolder(std::initializer_list<const char*> names)
    : HolderProcess(KELDRA_ATOM_HOLDER_PATH, AtomArguments(names))
{
}

std::string GlobalAtomName(ATOM atom)
{
    char name[256] = "";
    const UINT length = ::GlobalGetAtomNameA(atom, name, sizeof name);
    return std::string(name, length);
}

AtomReferencesTaken::AtomReferencesTaken(std::initializer_list<const char*> names) : m_names(names.begin(), names.end())
{
    for (const std::string& name : m_names)
        m_before.push_back(AtomReferences(name));
}

std::vector<int> AtomReferencesTaken::Now() const
{
    std::vector<int> taken;
    for (size_t i = 0; i < m_names.size(); ++i)
    {
        const int now = AtomReferences(m_names[i]);
        taken.push_back(now < 0 || m_before[i] < 0 ? -1 : now - m_before[i]);
    }
    return taken;
}
