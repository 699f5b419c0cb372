#include "JoinTemporaryFile.h"

#include <windows.h>

#include "CVxFileNameString.h"
#include "CVxHRFailedException.h"

namespace {

HRESULT LastError()
{
    const DWORD error = ::GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

} // namespace

JoinTemporaryFile::JoinTemporaryFile(const CString& destination) : m_destination(destination)
{
    CString folder = CVxFileNameString(destination).GetDirectory();
    if (folder.IsEmpty())
    {
        folder = ".";
    }
    char path[MAX_PATH] = {};
    if (destination.IsEmpty() || !::GetTempFileNameA(folder, "KJN", 0, path))
    {
        throw CVxHRFailedException(destination.IsEmpty() ? E_INVALIDARG : LastError());
    }
    m_path = path;
}

JoinTemporaryFile::~JoinTemporaryFile()
{
    if (!m_placed)
    {
        ::DeleteFileA(m_path);
    }
}

void JoinTemporaryFile::Replace()
{
    Place(MOVEFILE_REPLACE_EXISTING);
    if (!m_placed)
    {
        throw CVxHRFailedException(LastError());
    }
}

void JoinTemporaryFile::PlaceIfFree() noexcept
{
    Place(0);
}

void JoinTemporaryFile::Place(DWORD flags)
{
    m_placed = ::MoveFileExA(m_path, m_destination, flags | MOVEFILE_WRITE_THROUGH) != FALSE;
}
