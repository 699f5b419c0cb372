/*
 * Builds the exception object for a failed file operation and turns Win32 error codes into its
 * portable causes. The throwing function allocates the object with new and throws the pointer, so
 * a handler has to catch CFileException* and not a reference.
 */
#include "CFileException.h"

#include <cstdio>

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxChars) const
{
    if (!buffer || maxChars == 0)
        return FALSE;
    // snprintf stops at maxChars, terminator included, so a short buffer receives a cut message
    // and the result is still TRUE.
    std::snprintf(buffer, maxChars, "File error %d (system error %ld) on \"%s\".", m_cause,
                  static_cast<long>(m_lOsError), static_cast<LPCTSTR>(m_strFileName));
    return TRUE;
}

int CFileException::OsErrorToException(LONG osError)
{
#ifdef _WIN32
    switch (osError)
    {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
#else
    return osError == 0 ? none : genericException;
#endif
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}
