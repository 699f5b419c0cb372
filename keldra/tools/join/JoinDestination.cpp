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

// A file as the system tells files apart: its volume and its number there.
struct FileIdentity
{
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;

    bool operator==(const FileIdentity& other) const
    {
        return volume == other.volume && high == other.high && low == other.low;
    }
};

// A file opened for no access while the holder lives: one another program holds, or one the user
// may only read, opens too.
class UnaccessedFile
{
public:
    explicit UnaccessedFile(const CString& path)
        : m_file(::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               0, nullptr))
    {
    }
    ~UnaccessedFile()
    {
        if (m_file != INVALID_HANDLE_VALUE)
        {
            ::CloseHandle(m_file);
        }
    }
    UnaccessedFile(const UnaccessedFile&) = delete;
    UnaccessedFile& operator=(const UnaccessedFile&) = delete;
    HANDLE Get() const { return m_file; }

private:
    HANDLE m_file;
};

// The file a path names; false when no file opens there.
bool IdentityOf(const CString& path, FileIdentity& identity)
{
    const UnaccessedFile file(path);
    BY_HANDLE_FILE_INFORMATION information = {};
    if (file.Get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.Get(), &information))
    {
        return false;
    }
    identity.volume = information.dwVolumeSerialNumber;
    identity.high = information.nFileIndexHigh;
    identity.low = information.nFileIndexLow;
    return true;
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
    FileIdentity targetFile;
    const bool exists = IdentityOf(destination, targetFile);
    for (INT_PTR i = 0; i < sources.GetSize(); ++i)
    {
        FileIdentity sourceFile;
        if (target.CompareNoCase(JoinCanonicalPath(sources[i])) == 0 ||
            (exists && IdentityOf(sources[i], sourceFile) && sourceFile == targetFile))
        {
            return true;
        }
    }
    return false;
}
