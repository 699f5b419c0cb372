// A path of the build's file system as a program under Wine sees it: on drive Z:, with
// backslashes.
#pragma once

#include <string>

std::string WinePath(const char* unixPath);
std::wstring WinePath(const wchar_t* unixPath);
