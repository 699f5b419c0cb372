#include "FilePreallocation.h"

HRESULT PreallocateFile(LPCWSTR path, DWORD megabytes)
{
    if (path == NULL || path[0] == L'\0')
    {
        return E_INVALIDARG;
    }
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(megabytes) * 1024 * 1024;
    HRESULT hr = S_OK;
    if (!SetFilePointerEx(file, size, NULL, FILE_BEGIN) || !SetEndOfFile(file))
    {
        hr = HRESULT_FROM_WIN32(GetLastError());
    }
    CloseHandle(file);
    if (FAILED(hr))
    {
        // A file that could not get its size is no use: leave none behind.
        DeleteFileW(path);
    }
    return hr;
}
