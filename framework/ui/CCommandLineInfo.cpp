/*
 * Sorts arguments into flags and file names and derives the start-up command from them.
 */
#include "CCommandLineInfo.h"

#include <windows.h>

void CCommandLineInfo::ParseParam(LPCSTR lpszParam, BOOL bFlag, BOOL)
{
    if (bFlag)
    {
        if (::lstrcmpiA(lpszParam, "dde") == 0)
            m_nShellCommand = FileDDE;
        else if (::lstrcmpiA(lpszParam, "nologo") == 0)
            m_bShowSplash = FALSE;
        // Unknown flags are ignored, never taken as file names.
        return;
    }
    // The first file name is the one opened.
    if (m_strFileName.IsEmpty())
    {
        m_strFileName = lpszParam;
        // An earlier dde flag keeps its command; the file name is still stored.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}

void CCommandLineInfo::ParseArguments(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i)
    {
        const char* argument = argv[i];
        BOOL flag = argument[0] == '/' || argument[0] == '-';
        ParseParam(flag ? argument + 1 : argument, flag, i + 1 == argc);
    }
}
