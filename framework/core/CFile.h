// A file of the file system, read and written through the system's handle.
#pragma once

#include "CFileStatus.h"
#include "CObject.h"
#include "CString.h"

class CFileException;

class CFile : public CObject
{
public:
    // Access, sharing and the other flags are combined with a bitwise or. Sharing is a value in
    // the bits 0x0070, not a set of flags: shareDenyRead (0x30) contains the bits of
    // shareExclusive and shareDenyWrite, so mask before comparing. modeRead and shareCompat are 0
    // and cannot be tested with a bitwise and.
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile();
    // Opens the file; a failure throws CFileException*.
    CFile(LPCTSTR fileName, UINT openFlags);
    // A copy would hold the same handle, and both destructors would release it.
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    // Opens the file; on failure returns FALSE and fills error when given.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    virtual void Abort();
    virtual void Flush();
    // CArchive reaches the file through the virtual Read, Write, GetLength and GetPosition, so a
    // derived class can supply its own storage. It takes a result of 0 from Read as the end of the
    // input.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual ULONGLONG GetPosition() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    static void Remove(LPCTSTR fileName);
    static void Rename(LPCTSTR oldName, LPCTSTR newName);

#ifdef _WIN32
    typedef HANDLE Handle;
#else
    typedef INT_PTR Handle;
#endif
    // Marks a closed file; IsOpen compares m_hFile with it.
    static const Handle hFileNull;
    Handle m_hFile;

protected:
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;
};
