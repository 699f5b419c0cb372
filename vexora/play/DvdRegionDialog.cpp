#include "DvdRegionDialog.h"

#include <vfwmsgs.h>

namespace {

const wchar_t kLibrary[] = L"storprop.dll";
const char kEntry[] = "DvdLauncher";

// The entry: the owner of any window it shows and the drive letter; nonzero when the regions match.
typedef BOOL(WINAPI* DvdLauncherFn)(HWND, CHAR);

HRESULT LastError()
{
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The program's folder, then the system folder. Systems whose loader predates the search flags
// answer ERROR_INVALID_PARAMETER: they take the system folder's library by its full path.
HMODULE LoadStorageLibrary()
{
    HMODULE module = LoadLibraryExW(kLibrary, NULL, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != NULL || GetLastError() != ERROR_INVALID_PARAMETER)
    {
        return module;
    }
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenW(kLibrary) >= MAX_PATH)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return NULL;
    }
    lstrcatW(path, L"\\");
    lstrcatW(path, kLibrary);
    return LoadLibraryW(path);
}

} // namespace

HRESULT ShowDvdRegionDialog(HWND owner, char driveLetter)
{
    const HMODULE module = LoadStorageLibrary();
    if (module == NULL)
    {
        return LastError();
    }
    const DvdLauncherFn launch =
        reinterpret_cast<DvdLauncherFn>(reinterpret_cast<void*>(GetProcAddress(module, kEntry)));
    const HRESULT hr = launch == NULL ? LastError() : launch(owner, driveLetter) ? S_OK : VFW_E_DVD_INCOMPATIBLE_REGION;
    FreeLibrary(module);
    return hr;
}
