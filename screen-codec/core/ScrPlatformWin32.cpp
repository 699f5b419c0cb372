// Windows services of the codec: OutputDebugString, whether anyone reads it,
// the cores the process may use, and HKEY_LOCAL_MACHINE.
#include "ScrPlatform.h"

#include <windows.h>

void ScrTrace(const void* instance, const char* function)
{
    // A longer line is cut to 127 characters and still terminated, because snprintf is given the
    // buffer size.
    char line[128];
    ScrFormatTrace(line, sizeof(line), instance, function);
    OutputDebugStringA(line);
}

bool ScrTraceListened()
{
    if (IsDebuggerPresent())
        return true;
    // A listener owns the shared buffer the debug output is copied into.
    HANDLE buffer = OpenFileMappingA(FILE_MAP_READ, FALSE, "DBWIN_BUFFER");
    if (!buffer)
        return false;
    // Only the existence of the buffer matters, so the handle is closed at once and nothing is
    // mapped.
    CloseHandle(buffer);
    return true;
}

unsigned ScrUsableCores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    unsigned cores = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    {
        // Each pass clears the lowest set bit, so the loop runs once per usable core: mask 1011
        // becomes 1010, 1000, 0 and gives 3.
        for (; process; process &= process - 1)
            ++cores;
    }
    // The mask is also zero when the process has threads in several processor groups, so the
    // system's processor count stands in.
    if (cores == 0)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        cores = info.dwNumberOfProcessors;
    }
    return cores == 0 ? 1 : cores;
}

bool ScrRegReadDword(const char* keyPath, const char* valueName, uint32_t* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    // The status is kept rather than tested here so that the key is closed on both outcomes. On
    // return, size holds the stored length, which must be exactly four bytes.
    const LONG status = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(data))
        return false;
    *value = data;
    return true;
}

void ScrRegWriteDwords(const char* keyPath, const ScrRegDword* values, size_t count)
{
    HKEY key = nullptr;
    // Non-volatile keys survive a restart; an existing key is opened and its other values stay.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        const DWORD data = values[i].value;
        RegSetValueExA(key, values[i].name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    }
    RegCloseKey(key);
}
