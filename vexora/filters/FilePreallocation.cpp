#include "FilePreallocation.h"

#include <vector>

namespace {

const DWORD kMegabyte = 1024 * 1024;

} // namespace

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
    // Setting the end of the file alone leaves a sparse file on some file systems (Wine's files
    // on Linux): its size says megabytes, yet no block is reserved and the recording still grows
    // it. Writing the bytes reserves them everywhere, and a full disk shows here, not later.
    const std::vector<BYTE> zeros(kMegabyte, 0);
    HRESULT hr = S_OK;
    for (DWORD written = 0; written < megabytes && SUCCEEDED(hr); ++written)
    {
        DWORD done = 0;
        if (!WriteFile(file, zeros.data(), kMegabyte, &done, NULL))
        {
            hr = HRESULT_FROM_WIN32(GetLastError());
        }
        else if (done != kMegabyte)
        {
            hr = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        }
    }
    CloseHandle(file);
    if (FAILED(hr))
    {
        // A file that could not get its size is no use: leave none behind.
        DeleteFileW(path);
    }
    return hr;
}
