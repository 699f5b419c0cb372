// What the join-files dialog remembers between runs and what it is given for one run: the
// settings model fills and takes back all but the icon and the file list.
#pragma once

#include <windows.h>

#include "CString.h"
#include "CStringArray.h"

struct JoinFilesOptions
{
    BOOL warning = TRUE;
    CString addFilesFolder;
    CString destinationFile;
    CString videoCompressorName;
    CString audioCompressorName;
    HICON icon = nullptr;
    CStringArray sourceFiles;
};
