#include "CYorrelApp.h"

#include <shlobj.h>

#include "RegistryKeyTree.h"

const char kYorrelWorklistProgId[] = "Kova.Scenecraft.Worklist";
const char kYorrelWorklistExtension[] = ".mcw";

namespace {

const char kExplorerFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
// The default value is read into a buffer of this size. The registry does not promise a
// terminator, so one more byte is kept for ours.
const DWORD kValueCapacity = 260;

// The extension's default value as a string, or empty when it is not a string that fits.
CString ReadDefaultValue(HKEY key)
{
    char value[kValueCapacity + 1] = "";
    DWORD type = 0;
    DWORD size = kValueCapacity;
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        return CString();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return CString();
    value[size < kValueCapacity ? size : kValueCapacity] = '\0';
    return CString(value);
}

} // namespace

CYorrelApp::CYorrelApp() : CWinApp("Yorrel")
{
}

BOOL CYorrelApp::InitInstance()
{
    RemoveProgId();
    ReleaseExtension();
    RemoveExplorerChoice();
    NotifyShell();
    return FALSE;
}

void CYorrelApp::RemoveProgId()
{
    RegDeleteKeyTree(HKEY_CLASSES_ROOT, kYorrelWorklistProgId);
}

void CYorrelApp::ReleaseExtension()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, kYorrelWorklistExtension, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    CString value = ReadDefaultValue(key);
    ::RegCloseKey(key);
    if (value.CompareNoCase(kYorrelWorklistProgId) != 0)
        return;
    HKEY writable = nullptr;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, kYorrelWorklistExtension, 0, nullptr, 0, KEY_WRITE, nullptr, &writable,
                          nullptr) != ERROR_SUCCESS)
        return;
    const BYTE empty[2] = {0, 0};
    ::RegSetValueExA(writable, nullptr, 0, REG_SZ, empty, sizeof empty);
    ::RegCloseKey(writable);
}

void CYorrelApp::RemoveExplorerChoice()
{
    RegDeleteKeyTree(HKEY_CURRENT_USER, CString(kExplorerFileExts) + kYorrelWorklistExtension);
}

void CYorrelApp::NotifyShell()
{
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
