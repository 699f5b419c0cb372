#include "CVxFileUtility.h"

#include <cstring>

BOOL CVxFileUtility::IsValidFileName(LPCTSTR text) const
{
    return text && *text && std::strpbrk(text, "\"*/:<>?\\|") == nullptr;
}

BOOL CVxFileUtility::IsValidPathLength(LPCTSTR text) const
{
    // The terminator is not counted, so the longest accepted text has 259 characters.
    return text && *text && std::strlen(text) < 260;
}

BOOL CVxFileUtility::HasExtension(const CString& path, const CString& extension) const
{
    return GetExtension(path).CompareNoCase(extension) == 0;
}

CString CVxFileUtility::ChangeExtension(const CString& path, const CString& extension) const
{
    if (path.IsEmpty())
        return extension;
    int dot = path.ReverseFind('.');
    int slash = path.ReverseFind('\\');
    int other = path.ReverseFind('/');
    int last = path.GetLength() - 1;
    // The dot in "a.b\c" belongs to the folder, so that path becomes "a.b\c.txt" and not "a.txt".
    if (dot > slash && dot > other && dot != last)
        return path.Left(dot + 1) + extension;
    // "name." becomes "name.txt" without a second dot.
    if (path[last] == '.')
        return path + extension;
    return path + '.' + extension;
}

void CVxFileUtility::SetTrailingSlash(CString& path, BOOL present) const
{
    int length = path.GetLength();
    if (length == 0)
        return;
    bool endsWithSeparator = path[length - 1] == '\\' || path[length - 1] == '/';
    if (present && !endsWithSeparator)
        path += '\\';
    else if (!present && endsWithSeparator)
        path = path.Left(length - 1);
}

CString CVxFileUtility::CombinePath(const CString& folder, const CString& name) const
{
    if (folder.IsEmpty())
        return name;
    // A copy, because SetTrailingSlash changes its argument in place.
    CString result(folder);
    SetTrailingSlash(result, TRUE);
    return result + name;
}
