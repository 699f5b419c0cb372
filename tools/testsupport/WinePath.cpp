#include "WinePath.h"

#include <algorithm>

namespace {

template <class Char>
std::basic_string<Char> DriveZPath(const Char* unixPath)
{
    std::basic_string<Char> path{Char('Z'), Char(':')};
    path += unixPath;
    std::replace(path.begin(), path.end(), Char('/'), Char('\\'));
    return path;
}

} // namespace

std::string WinePath(const char* unixPath)
{
    return DriveZPath(unixPath);
}

std::wstring WinePath(const wchar_t* unixPath)
{
    return DriveZPath(unixPath);
}
