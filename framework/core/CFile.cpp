/*
 * Opens on construction, aborts a file still open on destruction, and extracts a path's last part.
 */
#include "CFile.h"

#include "CFileException.h"

CFile::CFile() : m_hFile(hFileNull)
{
}

CFile::CFile(LPCTSTR fileName, UINT openFlags) : m_hFile(hFileNull)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (IsOpen())
        Abort();
}

CString CFile::GetFileName() const
{
    CString path = GetFilePath();
    int slash = path.ReverseFind('\\');
    int other = path.ReverseFind('/');
    // With no separator both searches give -1, so the whole path is returned.
    return path.Mid((slash > other ? slash : other) + 1);
}
