/*
 * Decides whether a name means a DVD on disk and, if so, makes a navigator for it. DiscFolderOf
 * tests the name against the file system and answers an empty string for no disc;
 * CreateDvdNavigator relies on that answer before it creates anything. The caller gets the
 * navigator only once its interfaces have been found and it has taken the folder.
 */
#include "DiscSource.h"

#include <shlwapi.h>

#include "ComPtr.h"

namespace {

const wchar_t kDiscFolder[] = L"VIDEO_TS";
const wchar_t kDiscIndex[] = L"VIDEO_TS.IFO";

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring WithoutTrailingSeparator(const std::wstring& path)
{
    std::wstring trimmed = path;
    // Three characters are kept so that a drive root stays a root: "D:\" is unchanged, while
    // "D:\Film\" becomes "D:\Film".
    while (trimmed.size() > 3 && (trimmed.back() == L'\\' || trimmed.back() == L'/'))
    {
        trimmed.pop_back();
    }
    return trimmed;
}

std::wstring Joined(const std::wstring& folder, const wchar_t* name)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
    {
        return folder + L"\\" + name;
    }
    return folder + name;
}

} // namespace

std::wstring DiscFolderOf(const std::wstring& name)
{
    if (name.empty() || PathIsURLW(name.c_str()))
    {
        return std::wstring();
    }
    const std::wstring path = WithoutTrailingSeparator(name);
    // The disc's index file itself: its folder is the disc folder.
    if (IsFile(path) && lstrcmpiW(PathFindFileNameW(path.c_str()), kDiscIndex) == 0)
    {
        return path.substr(0, path.size() - lstrlenW(kDiscIndex) - 1);
    }
    if (!IsFolder(path))
    {
        return std::wstring();
    }
    // The disc folder, or a folder or drive holding one.
    if (lstrcmpiW(PathFindFileNameW(path.c_str()), kDiscFolder) == 0 && IsFile(Joined(path, kDiscIndex)))
    {
        return path;
    }
    // For "D:\" this gives "D:\VIDEO_TS", which counts only if "D:\VIDEO_TS\VIDEO_TS.IFO" is a
    // file. A folder named VIDEO_TS without an index also gets here and is searched for an inner
    // one.
    const std::wstring inner = Joined(path, kDiscFolder);
    return IsFile(Joined(inner, kDiscIndex)) ? inner : std::wstring();
}

HRESULT CreateDvdNavigator(const std::wstring& name, IBaseFilter** ppNavigator)
{
    CheckPointer(ppNavigator, E_POINTER);
    *ppNavigator = NULL;
    const std::wstring folder = DiscFolderOf(name);
    if (folder.empty())
    {
        return VFW_E_NOT_FOUND;
    }
    ComPtr<IBaseFilter> navigator;
    HRESULT hr = CoCreateInstance(CLSID_DVDNavigator, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(navigator.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IDvdControl2> control;
    hr = navigator.As(IID_IDvdControl2, control);
    if (FAILED(hr))
    {
        return hr;
    }
    // The interface is not used here; asking for it makes a navigator without it fail now instead
    // of after the open.
    ComPtr<IDvdInfo2> info;
    hr = navigator.As(IID_IDvdInfo2, info);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = control->SetDVDDirectory(folder.c_str());
    if (FAILED(hr))
    {
        return hr;
    }
    *ppNavigator = navigator.Detach();
    return S_OK;
}
