#include "KeldraSettingsPaths.h"

#include <windows.h>

#include <direct.h>
#include <shlwapi.h>

#include <algorithm>

CString GetPathInFolder(const CString& folder, const CString& name)
{
    char path[MAX_PATH] = "";
    if (folder.IsEmpty())
    {
        path[0] = static_cast<char>('a' + _getdrive() - 1);
        path[1] = ':';
        path[2] = '\\';
    }
    else if (folder.GetLength() < MAX_PATH)
    {
        std::copy(folder.GetString(), folder.GetString() + folder.GetLength() + 1, path);
    }
    else
    {
        return name;
    }
    if (!::PathAppendA(path, name) || ::lstrlenA(path) >= MAX_PATH)
    {
        return name;
    }
    return path;
}
