// CFile over Win32 file handles.
#include "CFile.h"

#include <cstring>

#include "CFileException.h"

// CreateFileA reports failure with INVALID_HANDLE_VALUE and not null, so the same value marks a
// closed file.
const CFile::Handle CFile::hFileNull = INVALID_HANDLE_VALUE;

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // Closing the previous file can throw, in which case the new one is never tried.
    if (IsOpen())
        Close();
    m_strFileName = fileName;

    DWORD access = 0;
    // The low two bits select the access, and anything but modeRead or modeWrite asks for both.
    switch (openFlags & 3)
    {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD share = 0;
    // Bits 4 to 6 hold the sharing mode. Win32 wants what others may do, not what is denied, so
    // shareDenyWrite becomes FILE_SHARE_READ. Any value without a case shares nothing.
    switch (openFlags & 0x70)
    {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        share = 0;
        break;
    }
    DWORD disposition = OPEN_EXISTING;
    // CREATE_ALWAYS empties an existing file and OPEN_ALWAYS keeps its contents; both create a
    // missing one. Without modeCreate the file has to exist.
    if (openFlags & modeCreate)
        disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    // Child processes can inherit the handle unless modeNoInherit is set. The null descriptor
    // selects default security.
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, (openFlags & modeNoInherit) ? FALSE : TRUE};

    HANDLE handle = ::CreateFileA(fileName, access, share, &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        if (error)
        {
            // The code is read before anything else can replace it, and the cause is then derived
            // from the stored value.
            error->m_lOsError = static_cast<LONG>(::GetLastError());
            error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_hFile = handle;
    return TRUE;
}

void CFile::Close()
{
    BOOL ok = TRUE;
    if (IsOpen())
        ok = ::CloseHandle(m_hFile);
    // Clearing the handle before the throw keeps a later Close or Abort from closing the same
    // value twice.
    m_hFile = hFileNull;
    if (!ok)
        ThrowLastError();
}

void CFile::Abort()
{
    // A failure to close is ignored here, so Abort suits cleanup that must not throw.
    if (IsOpen())
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
}

void CFile::Flush()
{
    if (IsOpen() && !::FlushFileBuffers(m_hFile))
        ThrowLastError();
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    DWORD read = 0;
    if (!::ReadFile(m_hFile, buffer, count, &read, nullptr))
        ThrowLastError();
    // ReadFile succeeds with 0 bytes at the end of a file, so 0 is the end marker and not an
    // error.
    return read;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_hFile, buffer, count, &written, nullptr))
        ThrowLastError();
    // A write that succeeds but falls short is reported as a full disk. No system call failed, so
    // the code is -1.
    if (written != count)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER distance;
    LARGE_INTEGER result;
    distance.QuadPart = offset;
    DWORD method = from == begin ? FILE_BEGIN : (from == current ? FILE_CURRENT : FILE_END);
    if (!::SetFilePointerEx(m_hFile, distance, &result, method))
        ThrowLastError();
    return static_cast<ULONGLONG>(result.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength)
{
    // SetEndOfFile cuts or extends the file at the current position, so the position is moved to
    // newLength and put back afterwards. It returns to the smaller of the two: with newLength 50,
    // a position of 20 is restored and one of 80 becomes 50. If SetEndOfFile fails, the exception
    // leaves the position at newLength.
    ULONGLONG position = GetPosition();
    Seek(static_cast<LONGLONG>(newLength), begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError();
    Seek(static_cast<LONGLONG>(position < newLength ? position : newLength), begin);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero;
    LARGE_INTEGER result;
    zero.QuadPart = 0;
    // A move of 0 from the current place only reports the position.
    if (!::SetFilePointerEx(m_hFile, zero, &result, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(result.QuadPart);
}

void CFile::ThrowLastError() const
{
    // The code is fetched first, so this must be called directly after the failing Win32 call.
    LONG osError = static_cast<LONG>(::GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, m_strFileName);
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!fileName || !::GetFileAttributesExA(fileName, GetFileExInfoStandard, &data))
        return FALSE;
    // The full name is worked out from the path text and the current directory; a result of 0
    // means failure and leaves it empty.
    if (!::GetFullPathNameA(fileName, sizeof(status.m_szFullName), status.m_szFullName, nullptr))
        status.m_szFullName[0] = '\0';
    // Win32 uses the same bits as CFileStatus for read-only, hidden, system, directory and
    // archive, so the low byte is copied as it is. Higher attributes are dropped: 0x822 becomes
    // 0x22.
    status.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0xFF);
    status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_ctime = CTime(data.ftCreationTime);
    status.m_mtime = CTime(data.ftLastWriteTime);
    status.m_atime = CTime(data.ftLastAccessTime);
    return TRUE;
}

void CFile::Remove(LPCTSTR fileName)
{
    if (!::DeleteFileA(fileName))
    {
        // The exception names the path passed in, whereas ThrowLastError would name the file held
        // in m_strFileName.
        LONG osError = static_cast<LONG>(::GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, fileName);
    }
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    // MoveFileA fails when newName already exists. The exception names oldName.
    if (!::MoveFileA(oldName, newName))
    {
        LONG osError = static_cast<LONG>(::GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, oldName);
    }
}
