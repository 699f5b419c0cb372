// A path of the build's file system as a program under Wine sees it: on drive Z:, with
// backslashes; and the other way, the build's path of a Windows path.
#pragma once

#include <string>

std::string WinePath(const char* unixPath);
std::wstring WinePath(const wchar_t* unixPath);

// The build's file system path that a Windows path names under Wine, whichever drive it is on;
// "" where none does (not under Wine).
std::string UnixPath(const char* windowsPath);
