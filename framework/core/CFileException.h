// A failed file operation: a portable cause, the system's error code and the
// file's name.
#pragma once

#include "CException.h"
#include "CString.h"

// The cause lets callers branch portably, while the system code keeps the detail that the mapping
// loses. The fields are public so that CFile::Open can fill in a caller's object instead of
// throwing.
class CFileException : public CException
{
public:
    // The values run upwards from 0, and GetErrorMessage prints the number, so inserting a name
    // changes the messages for those after it.
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    // An osError of -1 means that no system code was given.
    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars) const override;
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
