#include "JoinTemporaryFile.h"

#include <windows.h>

#include "CVxFileNameString.h"

namespace {

HRESULT LastError()
{
    const DWORD error = ::GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

} // namespace

JoinTemporaryFile::JoinTemporaryFile(const CString& destination) : m_destination(destination)
{
    if (destination.IsEmpty())
    {
        throw CVxHRFailedException(E_INVALIDARG);
    }
    CString folder = CVxFileNameString(destination).GetDirectory();
    if (folder.IsEmpty())
    {
        folder = ".";
    }
    const DWORD folderAttributes = ::GetFileAttributesA(folder);
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        throw JoinDestinationFault(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    }
    // What the system would refuse to replace only once the whole join had run, and what some
    // systems replace even so: a file the user protected keeps its bytes whatever the platform.
    const DWORD attributes = ::GetFileAttributesA(destination);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    {
        throw JoinDestinationFault(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    }
    // Nor can the system replace a file another program holds open, and it would say so only once
    // the whole join had run. Opened to be deleted and shared with no one, the file opens only
    // while no one else holds it; it is let go at once.
    if (attributes != INVALID_FILE_ATTRIBUTES)
    {
        const HANDLE held = ::CreateFileA(destination, DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE)
        {
            throw JoinDestinationFault(LastError());
        }
        ::CloseHandle(held);
    }
    char path[MAX_PATH] = {};
    if (!::GetTempFileNameA(folder, "KJN", 0, path))
    {
        throw JoinDestinationFault(LastError());
    }
    m_path = path;
}

JoinTemporaryFile::~JoinTemporaryFile()
{
    if (!m_placed && !m_ended)
    {
        ::DeleteFileA(m_path);
    }
}

void JoinTemporaryFile::Replace()
{
    Place(MOVEFILE_REPLACE_EXISTING);
    if (!m_placed)
    {
        throw JoinDestinationFault(LastError());
    }
}

void JoinTemporaryFile::EndAborted(bool keepPart) noexcept
{
    if (m_ended)
    {
        return;
    }
    m_ended = true;
    if (keepPart && HoldsAnything())
    {
        Place(0);
    }
    if (!m_placed)
    {
        ::DeleteFileA(m_path);
    }
}

bool JoinTemporaryFile::HoldsAnything() const
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    return ::GetFileAttributesExA(m_path, GetFileExInfoStandard, &data) &&
           (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
}

void JoinTemporaryFile::Place(DWORD flags)
{
    m_placed = ::MoveFileExA(m_path, m_destination, flags | MOVEFILE_WRITE_THROUGH) != FALSE;
}
