/*
 * Splits a path after its last separator, of either kind. With no separator the index is -1, so
 * the path is empty and the name is the whole string.
 */
#include "SECFileSystem.h"

namespace {
int LastSeparator(const CString& path)
{
    int slash = path.ReverseFind('\\');
    int other = path.ReverseFind('/');
    return slash > other ? slash : other;
}
} // namespace

CString SECFileSystem::GetExtension(const CString& path) const
{
    // Taking the name first keeps a dot in a folder name from counting.
    CString name = GetFileName(path);
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString SECFileSystem::GetPath(const CString& path) const
{
    return path.Left(LastSeparator(path) + 1);
}

CString SECFileSystem::GetFileName(const CString& path) const
{
    return path.Mid(LastSeparator(path) + 1);
}
