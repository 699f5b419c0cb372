/*
 * Ties an extension to a file type and the type to a program through default values in the
 * registry. The extension side is read by GetFileAssociationState and written by
 * SetFileAssociation, which reports failure by exceptions. The type side is built by
 * RegisterFileType, which composes the texts and hands them to WriteProgIdKeys, and reports by its
 * result. Extensions are passed without the dot, which is added here.
 */
#include "VxFileAssociation.h"

#include <shlobj.h>

#include "CString.h"
#include "CVxCoInitializer.h"
#include "CVxExceptionKinds.h"

namespace {

// Opens the key or creates it with its missing parents, then sets the unnamed value. The length
// counts the closing zero, as REG_SZ data should.
BOOL SetDefaultValue(HKEY parent, LPCSTR subKey, LPCSTR value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExA(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG status = ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                   static_cast<DWORD>(lstrlenA(value) + 1));
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

} // namespace

int GetFileAssociationState(LPCSTR extension, LPCSTR progId)
{
    CVxCoInitializer com;
    CString keyName;
    keyName.Format(".%s", extension);
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    char value[MAX_PATH] = "";
    // One byte is held back because registry text may come without a closing zero; the zeroed
    // buffer then supplies it. A value that does not fit fails the query and counts as not
    // associated.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    LONG status = ::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(key);
    int state = 1;
    if (status == ERROR_SUCCESS && type == REG_SZ && value[0])
        state = lstrcmpiA(value, progId) == 0 ? 2 : 3;
    // Opened a second time for writing just to learn whether that is allowed; nothing is written.
    // Failures other than a refusal leave the state as read.
    HKEY writable = nullptr;
    status = ::RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_WRITE, &writable);
    if (status == ERROR_SUCCESS)
        ::RegCloseKey(writable);
    else if (status == ERROR_ACCESS_DENIED)
        state = state == 2 ? 5 : 4;
    return state;
}

void SetFileAssociation(LPCSTR extension, LPCSTR progId)
{
    CString keyName;
    keyName.Format(".%s", extension);
    HKEY key = nullptr;
    LONG status = ::RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                    &key, nullptr);
    if (status == ERROR_ACCESS_DENIED)
        throw CVxSecurityServicesException("");
    if (status != ERROR_SUCCESS)
        throw CVxException("");
    status = ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId),
                              static_cast<DWORD>(lstrlenA(progId) + 1));
    ::RegCloseKey(key);
    if (status == ERROR_ACCESS_DENIED)
        throw CVxSecurityServicesException("");
    if (status != ERROR_SUCCESS)
        throw CVxException("");

    // The user's own choice in Explorer, when there is one, names the type too.
    CString explorerKey = CString("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\") + keyName;
    HKEY user = nullptr;
    // Opens without creating, so no per-user choice is made up where there was none.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, explorerKey, 0, KEY_WRITE, &user) == ERROR_SUCCESS)
    {
        DWORD bytes = static_cast<DWORD>(lstrlenA(progId) + 1);
        ::RegSetValueExA(user, "ProgID", 0, REG_SZ, reinterpret_cast<const BYTE*>(progId), bytes);
        ::RegSetValueExA(user, "Application", 0, REG_SZ, reinterpret_cast<const BYTE*>(progId), bytes);
        ::RegCloseKey(user);
    }
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

BOOL RegisterFileType(LPCSTR progId, LPCSTR description, LPCSTR programPath, LPCSTR ddeApplication, int iconIndex)
{
    CString command;
    // The path C:\My Clips\play.exe gives "C:\My Clips\play.exe" /dde, and with icon index 2 the
    // icon text C:\My Clips\play.exe,2.
    command.Format("\"%s\" /dde", programPath);
    CString icon;
    icon.Format("%s,%d", programPath, iconIndex);
    return WriteProgIdKeys(progId, command, ddeApplication, description, icon);
}

BOOL WriteProgIdKeys(LPCSTR progId, LPCSTR command, LPCSTR ddeApplication, LPCSTR description, LPCSTR defaultIcon)
{
    // The type's own key comes first; if it fails, none of the keys below it is attempted.
    if (!SetDefaultValue(HKEY_CLASSES_ROOT, progId, description))
        return FALSE;
    struct SubKey
    {
        const char* path;
        const char* value;
    };
    // The paths are appended to progId, hence the leading backslashes. The value of shell names
    // the default verb, and the shell puts the file name in place of %1.
    const SubKey subKeys[] = {
        {"\\shell", "Open"},
        {"\\shell\\open\\ddeexec", "[open(\"%1\")]"},
        {"\\shell\\open\\ddeexec\\Application", ddeApplication},
        {"\\shell\\open\\command", command},
        {"\\DefaultIcon", defaultIcon},
    };
    BOOL all = TRUE;
    for (const SubKey& subKey : subKeys)
    {
        if (!SetDefaultValue(HKEY_CLASSES_ROOT, CString(progId) + subKey.path, subKey.value))
            all = FALSE;
    }
    return all;
}
