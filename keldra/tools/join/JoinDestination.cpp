#include "JoinDestination.h"

#include <windows.h>

namespace {

// A call that fills a buffer of `size` characters and answers the length, or the size needed.
template <class Fill>
CString Filled(Fill fill, const CString& fallback)
{
    DWORD needed = fill(nullptr, 0);
    if (needed == 0)
    {
        return fallback;
    }
    CString result;
    const DWORD length = fill(result.GetBuffer(static_cast<int>(needed)), needed);
    result.ReleaseBuffer(length > 0 && length < needed ? static_cast<int>(length) : 0);
    return length > 0 && length < needed ? result : fallback;
}

} // namespace

CString JoinCanonicalPath(const CString& path)
{
    const CString full =
        Filled([&path](LPSTR buffer, DWORD size) { return ::GetFullPathNameA(path, size, buffer, nullptr); }, path);
    return Filled([&full](LPSTR buffer, DWORD size) { return ::GetLongPathNameA(full, buffer, size); }, full);
}

bool JoinDestinationIsSource(const CString& destination, const CStringArray& sources)
{
    const CString target = JoinCanonicalPath(destination);
    for (INT_PTR i = 0; i < sources.GetSize(); ++i)
    {
        if (target.CompareNoCase(JoinCanonicalPath(sources[i])) == 0)
        {
            return true;
        }
    }
    return false;
}
