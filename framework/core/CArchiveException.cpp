/*
 * Throws archive failures as heap objects and turns their cause into text. The table of texts
 * follows the order of the enum, so a new cause needs its entry at the same position.
 */
#include "CArchiveException.h"

#include <cstdio>

CArchiveException::CArchiveException(int cause, LPCTSTR fileName) : m_cause(cause), m_strFileName(fileName)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR buffer, UINT maxChars) const
{
    static const char* const kCauses[] = {
        "no error",           "generic error", "read-only archive", "unexpected end of file",
        "write-only archive", "bad index",     "bad class",         "bad schema"};
    if (!buffer || maxChars == 0)
        return FALSE;
    // A cause outside the enum reads as the generic error instead of indexing past the table.
    const char* cause = (m_cause >= none && m_cause <= badSchema) ? kCauses[m_cause] : kCauses[genericException];
    std::snprintf(buffer, maxChars, "Archive error: %s.", cause);
    return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR fileName)
{
    throw new CArchiveException(cause, fileName);
}
