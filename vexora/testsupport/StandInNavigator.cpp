#include "StandInNavigator.h"

#include "WinePath.h"

namespace {

const wchar_t kNavigatorKey[] = L"CLSID\\{9B8C4620-2C1A-11D0-8493-00A02438AD48}";

typedef HRESULT(STDAPICALLTYPE* RegisterFn)();
typedef HRESULT(WINAPI* ScriptFn)(ULONG, LONG);
typedef HRESULT(WINAPI* TakeCallsFn)(char*, ULONG);
typedef HRESULT(WINAPI* SendEventFn)(LONG, LONG_PTR);

// A null module gives a null pointer like a missing export does, so callers test only the result.
template <class Fn>
Fn Export(HMODULE module, const char* name)
{
    return module != NULL ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : NULL;
}

// An empty subkey means the class key itself, without a trailing backslash.
std::wstring KeyOf(const std::wstring& subkey)
{
    return subkey.empty() ? std::wstring(kNavigatorKey) : std::wstring(kNavigatorKey) + L"\\" + subkey;
}

} // namespace

StandInNavigator::StandInNavigator()
{
    // What the platform registered: the class name, its server and the server's threading model.
    for (const auto& value : {std::make_pair(L"", L""), std::make_pair(L"InprocServer32", L""),
                              std::make_pair(L"InprocServer32", L"ThreadingModel")})
    {
        SavedValue saved;
        saved.subkey = value.first;
        saved.name = value.second;
        wchar_t data[MAX_PATH] = {};
        // One character less than the zeroed buffer holds, so its last character stays zero.
        DWORD size = sizeof(data) - sizeof(wchar_t);
        saved.present = RegGetValueW(HKEY_CLASSES_ROOT, KeyOf(saved.subkey).c_str(), saved.name.c_str(), RRF_RT_REG_SZ,
                                     NULL, data, &size) == ERROR_SUCCESS;
        saved.data = data;
        m_saved.push_back(saved);
    }
    // Only after the loop has read the old values, since registering replaces them.
    m_module = LoadLibraryW(WinePath(STANDIN_NAVIGATOR_DLL_PATH).c_str());
    const RegisterFn reg = Export<RegisterFn>(m_module, "DllRegisterServer");
    m_registered = reg != NULL && SUCCEEDED(reg());
}

StandInNavigator::~StandInNavigator()
{
    for (const SavedValue& saved : m_saved)
    {
        HKEY key = NULL;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, KeyOf(saved.subkey).c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &key,
                            NULL) != ERROR_SUCCESS)
        {
            // One key that cannot be opened does not keep the others from being restored.
            continue;
        }
        if (saved.present)
        {
            // The size is in bytes and counts the terminator: "Both" takes (4 + 1) * 2 = 10.
            RegSetValueExW(key, saved.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(saved.data.c_str()),
                           static_cast<DWORD>((saved.data.size() + 1) * sizeof(wchar_t)));
        }
        else
        {
            // A value that was absent before is removed rather than left behind as an empty
            // string.
            RegDeleteValueW(key, saved.name.c_str());
        }
        RegCloseKey(key);
    }
}

HRESULT StandInNavigator::Script(ULONG prohibited, long domain)
{
    const ScriptFn script = Export<ScriptFn>(m_module, "StandInNavigatorScript");
    return script != NULL ? script(prohibited, domain) : E_NOINTERFACE;
}

std::vector<std::string> StandInNavigator::TakeCalls()
{
    std::vector<std::string> calls;
    const TakeCallsFn take = Export<TakeCallsFn>(m_module, "StandInNavigatorTakeCalls");
    char buffer[4096] = {};
    if (take == NULL || FAILED(take(buffer, sizeof(buffer))))
    {
        // A marker entry tells a failed read from a log without commands, which gives an empty
        // list.
        calls.push_back("(no log)");
        return calls;
    }
    std::string text(buffer);
    // An entry ends at its newline; text after the last newline is dropped.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    {
        calls.push_back(text.substr(start, end - start));
    }
    return calls;
}

HRESULT StandInNavigator::SendEvent(long code, LONG_PTR parameter)
{
    const SendEventFn send = Export<SendEventFn>(m_module, "StandInNavigatorSendEvent");
    return send != NULL ? send(code, parameter) : E_NOINTERFACE;
}

TempDiscFolder::TempDiscFolder() : m_temp("kova_disc")
{
    MakeIndex();
}

TempDiscFolder::TempDiscFolder(const std::string& parent) : m_temp(parent, "kova_disc")
{
    MakeIndex();
}

void TempDiscFolder::MakeIndex() const
{
    // The constructors call this from their bodies, when the member initialisers have already set
    // both paths.
    CreateDirectoryW(folder.c_str(), NULL);
    const HANDLE file = CreateFileW(index.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE)
    {
        CloseHandle(file);
    }
}
