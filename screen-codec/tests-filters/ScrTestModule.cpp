/*
 * Maps /a/b.dll to Z:\a\b.dll, the form LoadLibraryA gets.
 */
#include "ScrTestModule.h"

std::string ScrWindowsPath(const char* unixPath)
{
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
