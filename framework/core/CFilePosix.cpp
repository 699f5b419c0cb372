// CFile over POSIX file descriptors, so that portable code and its tests can
// use real files on the host.
#include "CFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CFileException.h"

// Descriptors start at 0, so -1 can stand for a file that isn't open.
const CFile::Handle CFile::hFileNull = -1;

namespace {
int CauseOf(int error)
{
    switch (error)
    {
    case 0:
        return CFileException::none;
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return CFileException::accessDenied;
    case EBADF:
        return CFileException::invalidFile;
    case ENOSPC:
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}

// Callers come here straight after the failing call, because any library call in between could
// replace errno.
[[noreturn]] void ThrowErrno(LPCTSTR fileName)
{
    int error = errno;
    AfxThrowFileException(CauseOf(error), error, fileName);
}
} // namespace

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // Close may throw, so Open can throw here although it reports its own failures by returning
    // FALSE.
    if (IsOpen())
        Close();
    m_strFileName = fileName;
    // The low two bits select the access; a value other than modeRead or modeWrite opens for both.
    int flags = (openFlags & 3) == modeRead ? O_RDONLY : ((openFlags & 3) == modeWrite ? O_WRONLY : O_RDWR);
    // modeCreate empties an existing file unless modeNoTruncate is also set; modeNoTruncate has no
    // effect alone.
    if (openFlags & modeCreate)
        flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);
    if (openFlags & modeNoInherit)
        flags |= O_CLOEXEC;
    // The process umask reduces these permissions: with 022, a new file gets 0644.
    int fd = ::open(fileName, flags, 0666);
    if (fd < 0)
    {
        if (error)
        {
            // Both uses of errno come before the name is copied, since that copy may allocate
            // memory and change errno.
            error->m_lOsError = errno;
            error->m_cause = CauseOf(errno);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::Close()
{
    int result = 0;
    if (IsOpen())
        result = ::close(static_cast<int>(m_hFile));
    // The handle is cleared before the throw, so a later Close or Abort can't close a descriptor
    // number that has since been given to another file.
    m_hFile = hFileNull;
    if (result != 0)
        ThrowErrno(m_strFileName);
}

void CFile::Abort()
{
    // The result of close is ignored, so Abort, unlike Close, doesn't throw when closing fails.
    if (IsOpen())
        ::close(static_cast<int>(m_hFile));
    m_hFile = hFileNull;
}

void CFile::Flush()
{
    // fsync waits until the system has passed the data to the storage device, which can be slow.
    if (IsOpen() && ::fsync(static_cast<int>(m_hFile)) != 0)
        ThrowErrno(m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    // The count returned may be smaller than asked for, and 0 for a nonzero count means the end of
    // the file.
    ssize_t done = ::read(static_cast<int>(m_hFile), buffer, count);
    if (done < 0)
        ThrowErrno(m_strFileName);
    return static_cast<UINT>(done);
}

void CFile::Write(const void* buffer, UINT count)
{
    const char* bytes = static_cast<const char*>(buffer);
    // write may accept only part of the data. If it takes 60 of 100 bytes, the next pass offers
    // the remaining 40 from the advanced pointer.
    while (count > 0)
    {
        ssize_t done = ::write(static_cast<int>(m_hFile), bytes, count);
        if (done < 0)
            ThrowErrno(m_strFileName);
        bytes += done;
        count -= static_cast<UINT>(done);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    off_t result = ::lseek(static_cast<int>(m_hFile), static_cast<off_t>(offset), whence);
    if (result < 0)
        ThrowErrno(m_strFileName);
    return static_cast<ULONGLONG>(result);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info;
    if (::fstat(static_cast<int>(m_hFile), &info) != 0)
        ThrowErrno(m_strFileName);
    return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    // The file position stays where it was, even beyond a shortened end, whereas the Win32 version
    // moves it back. Added length reads as zeros.
    if (::ftruncate(static_cast<int>(m_hFile), static_cast<off_t>(newLength)) != 0)
        ThrowErrno(m_strFileName);
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by 0 from the current place returns the position without changing it.
    off_t result = ::lseek(static_cast<int>(m_hFile), 0, SEEK_CUR);
    if (result < 0)
        ThrowErrno(m_strFileName);
    return static_cast<ULONGLONG>(result);
}

void CFile::ThrowLastError() const
{
    ThrowErrno(m_strFileName);
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    struct stat info;
    // stat follows symbolic links, so the status describes the link's target.
    if (!fileName || ::stat(fileName, &info) != 0)
        return FALSE;
    // realpath allocates its result here, hence the free below. If it fails the name is left empty
    // but the call still succeeds, and a path too long for the field is cut.
    char* fullName = ::realpath(fileName, nullptr);
    std::snprintf(status.m_szFullName, sizeof(status.m_szFullName), "%s", fullName ? fullName : "");
    std::free(fullName);
    status.m_attribute = S_ISDIR(info.st_mode) ? CFileStatus::directory : CFileStatus::normal;
    // Only the owner's write bit counts, whichever user is running the program.
    if (!(info.st_mode & S_IWUSR))
        status.m_attribute |= CFileStatus::readOnly;
    status.m_size = static_cast<ULONGLONG>(info.st_size);
    // st_ctime is the time of the last inode change; the Win32 version stores the creation time in
    // this field.
    status.m_ctime = CTime(static_cast<LONGLONG>(info.st_ctime));
    status.m_mtime = CTime(static_cast<LONGLONG>(info.st_mtime));
    status.m_atime = CTime(static_cast<LONGLONG>(info.st_atime));
    return TRUE;
}

void CFile::Remove(LPCTSTR fileName)
{
    if (::unlink(fileName) != 0)
        ThrowErrno(fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    // An existing file called newName is replaced, where the Win32 version fails. The exception
    // names oldName.
    if (::rename(oldName, newName) != 0)
        ThrowErrno(oldName);
}
