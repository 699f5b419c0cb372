/*
 * Writes and removes the entries through which Windows finds the codec as an installable video
 * compressor. Both public functions first ask for the platform family and do nothing if it cannot
 * be had; the family then decides which set of entries is touched. The small registry helpers give
 * up silently when a key cannot be opened, so one failed entry does not stop the others, and the
 * caller learns of no failure. Removal must use the same value names as registration, one of which
 * is the module's path.
 */
#include "RessikRegistration.h"

#include "RessikModule.h"
#include "ScrCodecState.h"

#include <windows.h>

#include <string>

namespace {
constexpr const char* kDriverName = "vidc.KSCR";
constexpr const char* kDescription = "Kova Screen Capture Codec (VFW)";
constexpr const char* kModuleFileName = "RessikE.dll";
constexpr const char* kMediaResourcesKey = "System\\CurrentControlSet\\Control\\MediaResources\\icm\\vidc.KSCR";
constexpr const char* kCompressorInstanceKey = "CLSID\\{33D9A760-90C8-11d0-BD43-00A0C911CE86}\\InstanceCm\\KSCR";
// Ends in a backslash because the subkey names are appended to it directly.
constexpr const char* kNtDriversKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\";

enum class Family
{
    Unknown,
    Windows9x,
    WindowsNT
};

Family PlatformFamily()
{
    // GetVersionExA fails unless the structure's size is filled in first.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version))
        return Family::Unknown;
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? Family::Windows9x : Family::WindowsNT;
}

// The module's short path; the bare file name when the module's path cannot
// be had.
std::string DriverPath()
{
    // GetModuleFileNameA returns the buffer size for a path it had to cut, and GetShortPathNameA
    // returns the size it would need. A length of MAX_PATH or more therefore means the buffer
    // holds no usable path.
    char longPath[MAX_PATH];
    const DWORD length = GetModuleFileNameA(RessikModuleHandle(), longPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return kModuleFileName;
    char shortPath[MAX_PATH];
    const DWORD shortLength = GetShortPathNameA(longPath, shortPath, MAX_PATH);
    if (shortLength == 0 || shortLength >= MAX_PATH)
        return longPath;
    return shortPath;
}

void SetText(HKEY root, const std::string& keyPath, const char* name, const std::string& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value includes the terminating zero: the 11 characters of "RessikE.dll"
    // are stored as 12 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// Opens the key without creating it, unlike SetText, so unregistering leaves no new empty keys
// behind.
void DeleteValue(HKEY root, const std::string& keyPath, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
}

bool KeyExists(HKEY root, const char* keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
} // namespace

void RegisterVfwDriver()
{
    const Family family = PlatformFamily();
    if (family == Family::Unknown)
        return;
    const std::string path = DriverPath();
    if (family == Family::Windows9x)
    {
        WritePrivateProfileStringA("Drivers32", kDriverName, path.c_str(), "system.ini");
        SetText(HKEY_LOCAL_MACHINE, kMediaResourcesKey, "Description", kDescription);
        SetText(HKEY_LOCAL_MACHINE, kMediaResourcesKey, "FriendlyName", kDescription);
        SetText(HKEY_LOCAL_MACHINE, kMediaResourcesKey, "Driver", path);
        // SetText would create the key, so the name is only refreshed where the entry already
        // exists.
        if (KeyExists(HKEY_CLASSES_ROOT, kCompressorInstanceKey))
            SetText(HKEY_CLASSES_ROOT, kCompressorInstanceKey, "FriendlyName", kDescription);
        return;
    }
    const std::string root = kNtDriversKey;
    // In "drivers.desc" the path is the value's name and the description its data; the other two
    // keys map the driver name to the path.
    SetText(HKEY_LOCAL_MACHINE, root + "drivers.desc", path.c_str(), kDescription);
    SetText(HKEY_LOCAL_MACHINE, root + "Drivers32", kDriverName, path);
    SetText(HKEY_LOCAL_MACHINE, root + "Userinstallable.drivers", kDriverName, path);
}

void UnregisterVfwDriver()
{
    const Family family = PlatformFamily();
    if (family == Family::Unknown)
        return;
    if (family == Family::Windows9x)
    {
        // A null string removes the entry from the section.
        WritePrivateProfileStringA("Drivers32", kDriverName, nullptr, "system.ini");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kMediaResourcesKey);
    }
    else
    {
        const std::string root = kNtDriversKey;
        // Registration falls back to the bare file name when the path cannot be had, so both
        // possible value names are removed.
        DeleteValue(HKEY_LOCAL_MACHINE, root + "drivers.desc", DriverPath().c_str());
        DeleteValue(HKEY_LOCAL_MACHINE, root + "drivers.desc", kModuleFileName);
        DeleteValue(HKEY_LOCAL_MACHINE, root + "Drivers32", kDriverName);
        DeleteValue(HKEY_LOCAL_MACHINE, root + "Userinstallable.drivers", kDriverName);
    }
    // Done for both families: the codec's own key goes together with the driver entries.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kScrCodecKey);
}
