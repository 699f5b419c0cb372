/*
 * Cuts a path text into its parts by searching backwards for the last backslash or dot; the
 * results are new strings and the path itself stays unchanged.
 */
#include "CVxFileNameString.h"

CString CVxFileNameString::GetFileName() const
{
    // Without a backslash ReverseFind gives -1, so Mid starts at 0.
    return Mid(ReverseFind('\\') + 1);
}

CString CVxFileNameString::GetFolderName() const
{
    int start = 0;
    while (start < GetLength() && GetAt(start) == '\\')
        ++start;
    CString rest = Mid(start);
    int last = rest.ReverseFind('\\');
    if (last < 0)
        return CString();
    // For "C:\a\b.txt" last is 4 and before is 2, which gives "a".
    int before = rest.Left(last).ReverseFind('\\');
    return rest.Mid(before + 1, last - before - 1);
}

CString CVxFileNameString::GetExtension() const
{
    int dot = ReverseFind('.');
    return dot < 0 ? CString() : Mid(dot + 1);
}

CString CVxFileNameString::GetFileTitle() const
{
    CString name = GetFileName();
    if (Find('.') < 0)
        return name;
    int keep = name.GetLength() - (GetExtension().GetLength() + 1);
    return keep < 0 ? CString() : name.Left(keep);
}

CString CVxFileNameString::GetDirectory() const
{
    int last = ReverseFind('\\');
    return last < 0 ? CString() : Left(last);
}
