/*
 * Lists directory entries while staying one entry ahead. FindFile fetches the first match into
 * m_next; each FindNextFile copies m_next to m_current and then fetches another, which is how it
 * knows whether more follow. The entry accessors read m_current and give an empty, zero or FALSE
 * result until the first FindNextFile.
 */
#include "CFileFind.h"

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_find != INVALID_HANDLE_VALUE)
        ::FindClose(m_find);
    m_find = INVALID_HANDLE_VALUE;
    m_hasNext = m_hasCurrent = false;
    m_root.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pattern)
{
    Close();
    CString search(pattern ? pattern : "*.*");
    m_find = ::FindFirstFileA(search, &m_next);
    if (m_find == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hasNext = true;
    // The root keeps its separator: "C:\data\*.txt" is cut at index 7 and gives "C:\data\".
    // "C:*.txt" has no slash, so the colon at index 1 gives "C:", and "*.txt" leaves cut at -1 and
    // the root empty.
    int slash = search.ReverseFind('\\');
    int other = search.ReverseFind('/');
    int cut = slash > other ? slash : other;
    if (cut < 0 && search.GetLength() >= 2 && search[1] == ':')
        cut = 1;
    m_root = search.Left(cut + 1);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext)
        return FALSE;
    // With two matches the calls return TRUE, then FALSE, and both deliver an entry, so a loop
    // must use the entry before it acts on the result.
    m_current = m_next;
    m_hasCurrent = true;
    m_hasNext = ::FindNextFileA(m_find, &m_next) != FALSE;
    return m_hasNext;
}

CString CFileFind::GetFileName() const
{
    return m_hasCurrent ? CString(m_current.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_hasCurrent ? m_root + m_current.cFileName : CString();
}

BOOL CFileFind::IsDirectory() const
{
    return m_hasCurrent && (m_current.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL CFileFind::IsDots() const
{
    if (!IsDirectory())
        return FALSE;
    const char* name = m_current.cFileName;
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

ULONGLONG CFileFind::GetLength() const
{
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    return m_hasCurrent ? ((static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow) : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
    if (!m_hasCurrent)
        return FALSE;
    time = CTime(m_current.ftLastWriteTime);
    return TRUE;
}
