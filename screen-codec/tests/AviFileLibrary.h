// The AVIFile library in use while the holder lives (AVIFileInit ... AVIFileExit). Declared before
// the files and streams a test opens, so they are released before the library goes.
#pragma once

#include <windows.h>
#include <vfw.h>

class AviFileLibrary
{
public:
    AviFileLibrary() { AVIFileInit(); }
    ~AviFileLibrary() { AVIFileExit(); }
    AviFileLibrary(const AviFileLibrary&) = delete;
    AviFileLibrary& operator=(const AviFileLibrary&) = delete;
};
