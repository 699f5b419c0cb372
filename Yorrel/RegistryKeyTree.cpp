/*
 * Lists a registry key's direct subkeys and deletes whole trees by recursion. Deletion collects
 * one level's names and closes that key before it recurses, so removing children never shifts the
 * index of a running enumeration. When listing fails, the key's own delete is still tried.
 */
#include "RegistryKeyTree.h"

namespace {

const DWORD kNameCapacity = 260;

} // namespace

int RegEnumSubKeyNames(HKEY root, const CString& path, CStringList& names)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    for (DWORD index = 0;; ++index)
    {
        char name[kNameCapacity] = "";
        DWORD length = kNameCapacity;
        LONG result = ::RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
            break;
        name[kNameCapacity - 1] = '\0';
        names.AddTail(name);
    }
    ::RegCloseKey(key);
    return 1;
}

void RegDeleteKeyTree(HKEY root, const CString& path)
{
    CStringList names;
    if (RegEnumSubKeyNames(root, path, names) && !names.IsEmpty())
    {
        for (POSITION pos = names.GetHeadPosition(); pos;)
            RegDeleteKeyTree(root, path + "\\" + names.GetNext(pos));
    }
    ::RegDeleteKeyA(root, path);
}
