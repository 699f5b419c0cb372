#include "JoinDestination.h"

#include <windows.h>

#include <string>
#include <vector>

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

// A file as the system tells files apart: its volume and its number there. A volume is known by
// its serial number; a serial of 0 tells no volume from another (Wine gives it to every file system
// it has no drive of its own for, where the numbers of two file systems meet), so such a volume is
// known by the folder it is mounted at instead.
struct FileIdentity
{
    DWORD serial = 0;
    std::wstring mountedAt;
    DWORD high = 0;
    DWORD low = 0;

    bool operator==(const FileIdentity& other) const
    {
        return serial == other.serial && high == other.high && low == other.low &&
               (serial != 0 ||
                ::CompareStringOrdinal(mountedAt.c_str(), -1, other.mountedAt.c_str(), -1, TRUE) == CSTR_EQUAL);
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

// The folder the volume of an open file is mounted at, from the path the system resolves the file
// to (whichever name opened it); empty when the system cannot tell, which tells no volume apart.
// The wide calls: Wine's narrow one answers a length one short of the room it needs.
std::wstring MountFolderOf(HANDLE file)
{
    const DWORD needed = ::GetFinalPathNameByHandleW(file, nullptr, 0, VOLUME_NAME_DOS);
    if (needed == 0)
    {
        return std::wstring();
    }
    std::vector<wchar_t> resolved(needed, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(file, resolved.data(), needed, VOLUME_NAME_DOS);
    if (length == 0 || length >= needed)
    {
        return std::wstring();
    }
    // The folder is the path itself or a part of it, and a separator.
    std::vector<wchar_t> folder(length + 2, L'\0');
    if (!::GetVolumePathNameW(resolved.data(), folder.data(), static_cast<DWORD>(folder.size())))
    {
        return std::wstring();
    }
    return folder.data();
}

// The file a path names; false when no file opens there.
bool IdentityOf(const CString& path, FileIdentity& identity)
{
    const UnaccessedFile file(path);
    BY_HANDLE_FILE_INFORMATION information = {};
    if (file.Get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.Get(), &information))
    {
        return false;
    }
    identity.serial = information.dwVolumeSerialNumber;
    identity.high = information.nFileIndexHigh;
    identity.low = information.nFileIndexLow;
    if (identity.serial == 0)
    {
        identity.mountedAt = MountFolderOf(file.Get());
    }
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
